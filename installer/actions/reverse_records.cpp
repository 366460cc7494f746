#include "installer/actions/reverse_records.h"

#include <algorithm>
#include <memory>

#include "installer/package/file_entry.h"
#include "installer/package/format.h"
#include "installer/package/reverse_record_writer.h"
#include "installer/util/bytes.h"
#include "installer/util/text.h"

namespace quillon {

SaveResult WriteSavedFileRecord(TWMActionManager& m, std::uint32_t number,
                                const std::string& path_field, const std::string& folder_field,
                                const std::string& source, std::size_t chunk,
                                std::vector<std::uint8_t>& buffer) {
  std::unique_ptr<File> in;
  if (ErrorCode e = m.env().files->Open(source, OpenMode::kRead, &in); e != err::kSuccess) {
    return {e, true};
  }
  std::uint64_t size = 0;
  if (ErrorCode e = in->Size(&size); e != err::kSuccess) return {e, true};
  // The record's length field is 32 bits; a larger original could not be brought back whole.
  if (size > UINT32_MAX) return {err::kNotSupported, true};

  ReverseRecordWriter record(m);
  const std::vector<std::uint8_t> entry = EncodeFileEntry(
      format::kCopyEntry, {path_field, folder_field, static_cast<std::uint32_t>(size)});
  record.Begin(number);
  if (ErrorCode e = record.Append(entry.data(), entry.size()); e != err::kSuccess) {
    return {e, false};
  }
  for (std::uint64_t left = size; left > 0;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk));
    const CopyResult copied = record.AppendFrom(*in, want, buffer);
    if (copied.read != err::kSuccess) {
      // A file that shrank while it was being saved cannot be brought back as it was.
      return {copied.read == err::kHandleEof ? err::kReadFault : copied.read, true};
    }
    if (copied.write != err::kSuccess) return {copied.write, false};
    left -= want;
    m.ProcessMessages();
  }
  return {record.Commit(), false};
}

SaveResult WriteRemovalRecord(TWMActionManager& m, std::uint32_t number,
                              const std::string& path_field, const std::string& folder_field) {
  ReverseRecordWriter record(m);
  const std::vector<std::uint8_t> entry =
      EncodeFileEntry(format::kDeleteEntry, {path_field, folder_field});
  record.Begin(number);
  record.Append(entry.data(), entry.size());
  return {record.Commit(), false};
}

bool IsBackedUp(TWMActionManager& m, const std::string& full_path) {
  const std::string key = ReplaceAll(full_path, "/", "\\");
  const std::vector<std::string>& list = m.BackedUpList();
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& saved) { return EqualsIgnoreCase(saved, key); });
}

void MarkBackedUp(TWMActionManager& m, const std::string& full_path) {
  if (!IsBackedUp(m, full_path)) m.BackedUpList().push_back(ReplaceAll(full_path, "/", "\\"));
}

}  // namespace quillon
