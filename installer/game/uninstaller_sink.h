#pragma once
#include "installer/game/img/img_format.h"
#include "installer/package/reverse_record_writer.h"
#include "installer/util/status.h"

namespace quillon {

// A failed write of the reverse record the archive actions are writing.
inline Status UninstallerStatus(ErrorCode e) {
  if (e == err::kSuccess) return Status::Ok();
  return Status::IOError("cannot write the uninstaller: " + DescribeError(e), e);
}

// Streams an archive entry's data into the reverse record being written.
inline img::DataSink UninstallerSink(ReverseRecordWriter& writer) {
  return [&writer](const std::uint8_t* data, std::size_t size) {
    return UninstallerStatus(writer.Append(data, size));
  };
}

}  // namespace quillon
