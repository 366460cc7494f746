#include "installer/actions/reverse_records.h"

#include <algorithm>
#include <memory>

#include "installer/package/format.h"
#include "installer/util/bytes.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

// The 1074 bytes of path and folder name that N1 and N2 entries share.
void PutEntryFields(std::uint8_t* out, const std::string& path, const std::string& folder) {
  WriteFixedField(out, format::kPathSize, path);
  WriteFixedField(out + format::kPathSize, format::kFolderNameSize, folder);
}

// Cuts the uninstaller back to `start` after a record could not be written whole.
void CutBack(TWMActionManager& m, std::uint64_t start) {
  if (File* out = m.UninstallerFile()) {
    out->Truncate(start);
    out->Seek(start);
  }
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

  File* out = m.UninstallerFile();
  if (out == nullptr) return {err::kInvalidHandle, false};
  const std::uint64_t start = out->Position();
  std::uint8_t head[format::kRecordHeaderSize + 4 + format::kFileHeaderSize];
  head[0] = format::kActionLetter;
  StoreU32(head + 1, number);
  StoreU32(head + format::kRecordHeaderSize, 1);
  std::uint8_t* entry = head + format::kRecordHeaderSize + 4;
  PutEntryFields(entry, path_field, folder_field);
  StoreU32(entry + format::kDeleteEntrySize, static_cast<std::uint32_t>(size));
  SaveResult result;
  if (ErrorCode e = m.WriteUninstaller(head, sizeof head); e != err::kSuccess) result = {e, false};
  std::uint64_t left = size;
  while (result.ok() && left > 0) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
    std::size_t got = 0;
    if (ErrorCode e = in->Read(buffer.data(), want, &got); e != err::kSuccess) {
      result = {e, true};
    } else if (got != want) {
      result = {err::kReadFault, true};  // the file shrank while it was being saved
    } else if (ErrorCode w = m.WriteUninstaller(buffer.data(), want); w != err::kSuccess) {
      result = {w, false};
    }
    left -= want;
    m.ProcessMessages();
  }
  if (!result.ok()) {
    CutBack(m, start);
    return result;
  }
  m.EndReverseRecord();
  return result;
}

SaveResult WriteRemovalRecord(TWMActionManager& m, std::uint32_t number,
                              const std::string& path_field, const std::string& folder_field) {
  File* out = m.UninstallerFile();
  if (out == nullptr) return {err::kInvalidHandle, false};
  const std::uint64_t start = out->Position();
  std::uint8_t record[format::kRecordHeaderSize + 4 + format::kDeleteEntrySize];
  record[0] = format::kActionLetter;
  StoreU32(record + 1, number);
  StoreU32(record + format::kRecordHeaderSize, 1);
  PutEntryFields(record + format::kRecordHeaderSize + 4, path_field, folder_field);
  if (ErrorCode e = m.WriteUninstaller(record, sizeof record); e != err::kSuccess) {
    CutBack(m, start);
    return {e, false};
  }
  m.EndReverseRecord();
  return {};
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
