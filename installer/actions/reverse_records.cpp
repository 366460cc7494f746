#include "installer/actions/reverse_records.h"

#include <algorithm>
#include <memory>

#include "installer/package/format.h"
#include "installer/package/reverse_record_writer.h"
#include "installer/util/bytes.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

// The 1074 bytes of path and folder name that N1 and N2 entries share.
void PutEntryFields(std::uint8_t* out, const std::string& path, const std::string& folder) {
  WriteFixedField(out, format::kPathSize, path);
  WriteFixedField(out + format::kPathSize, format::kFolderNameSize, folder);
}

}  // namespace

SaveResult WriteSavedFileRecord(TWMActionManager& m, std::uint32_t number,
                                const std::string& path_field, const std::string& folder_field,
                                const std::string& source, std::vector<std::uint8_t>& buffer) {
  std::unique_ptr<File> in;
  if (ErrorCode e = m.env().files->Open(source, OpenMode::kRead, &in); e != err::kSuccess) {
    return {e, true};
  }
  std::uint64_t size = 0;
  if (ErrorCode e = in->Size(&size); e != err::kSuccess) return {e, true};
  // The record's length field is 32 bits; a larger original could not be brought back whole.
  if (size > UINT32_MAX) return {err::kNotSupported, true};

  ReverseRecordWriter record(m);
  std::uint8_t entry[format::kFileHeaderSize];
  PutEntryFields(entry, path_field, folder_field);
  StoreU32(entry + format::kDeleteEntrySize, static_cast<std::uint32_t>(size));
  record.Begin(number);
  if (ErrorCode e = record.Append(entry, sizeof entry); e != err::kSuccess) return {e, false};
  for (std::uint64_t left = size; left > 0;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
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
  std::uint8_t entry[format::kDeleteEntrySize];
  PutEntryFields(entry, path_field, folder_field);
  record.Begin(number);
  record.Append(entry, sizeof entry);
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
