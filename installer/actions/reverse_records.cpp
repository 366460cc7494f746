#include "installer/actions/reverse_records.h"

#include <algorithm>
#include <map>
#include <memory>

#include "installer/package/file_entry.h"
#include "installer/package/format.h"
#include "installer/package/reverse_record_writer.h"
#include "installer/util/bytes.h"
#include "installer/util/crc32c.h"
#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon {

SaveResult WriteSavedFileRecord(TWMActionManager& m, std::uint32_t number,
                                const std::string& path_field, const std::string& folder_field,
                                const std::string& source, std::size_t chunk,
                                std::vector<std::uint8_t>& buffer, std::uint32_t attributes) {
  std::unique_ptr<File> in;
  if (ErrorCode e = m.env().files->Open(source, OpenMode::kRead, &in); e != err::kSuccess) {
    return {e, true};
  }
  std::uint64_t size = 0;
  if (ErrorCode e = in->Size(&size); e != err::kSuccess) return {e, true};
  // The record's length field is 32 bits; a larger original could not be brought back whole.
  if (size > UINT32_MAX) return {err::kNotSupported, true};

  ReverseRecordWriter record(m);
  FileEntry fields{path_field, folder_field, static_cast<std::uint32_t>(size)};
  fields.original_attributes = attributes;
  const std::vector<std::uint8_t> entry = EncodeFileEntry(format::kCopyEntry, fields);
  record.Begin(number);
  const std::uint64_t entry_at = record.Position();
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
  const ErrorCode committed = record.Commit();
  if (committed == err::kSuccess) RememberRecordOf(m, source, entry_at);
  return {committed, false, entry_at};
}

SaveResult WriteRemovalRecord(TWMActionManager& m, std::uint32_t number,
                              const std::string& path_field, const std::string& folder_field) {
  ReverseRecordWriter record(m);
  const std::vector<std::uint8_t> entry =
      EncodeFileEntry(format::kDeleteEntry, {path_field, folder_field});
  record.Begin(number);
  const std::uint64_t entry_at = record.Position();
  record.Append(entry.data(), entry.size());
  return {record.Commit(), false, entry_at};
}

namespace {

using RecordPositions = std::map<std::string, std::vector<std::uint64_t>>;
constexpr const char* kRecordPositions = "reverse_records.positions";

}  // namespace

void RememberRecordOf(TWMActionManager& m, const std::string& full_path, std::uint64_t entry_at) {
  m.RunState<RecordPositions>(kRecordPositions)[path::ComparisonKey(full_path)].push_back(
      entry_at);
}

ErrorCode StateAfterInstall(TWMActionManager& m, const std::string& full_path,
                            const FileState& state) {
  File* out = m.UninstallerFile();
  if (out == nullptr) return err::kSuccess;
  const RecordPositions& positions = m.RunState<RecordPositions>(kRecordPositions);
  const auto found = positions.find(path::ComparisonKey(full_path));
  if (found == positions.end()) return err::kSuccess;
  std::uint8_t bytes[format::kFileStateSize];
  EncodeFileState(bytes, state);
  const std::uint64_t end = out->Position();
  ErrorCode e = err::kSuccess;
  for (const std::uint64_t entry_at : found->second) {
    e = out->Seek(entry_at + format::kFileStateAt);
    if (e == err::kSuccess) e = out->Write(bytes, sizeof bytes);
    if (e != err::kSuccess) break;
  }
  const ErrorCode back = out->Seek(end);
  return e != err::kSuccess ? e : back;
}

ErrorCode RefreshStateAfterInstall(TWMActionManager& m, const std::string& full_path) {
  if (m.UninstallerFile() == nullptr) return err::kSuccess;
  const RecordPositions& positions = m.RunState<RecordPositions>(kRecordPositions);
  if (positions.find(path::ComparisonKey(full_path)) == positions.end()) return err::kSuccess;
  std::vector<std::uint8_t> buffer;
  FileState state;
  if (ErrorCode e = ReadFileState(*m.env().files, full_path, buffer, &state); e != err::kSuccess) {
    return e;
  }
  return StateAfterInstall(m, full_path, state);
}

ErrorCode ReadFileState(FileSystem& fs, const std::string& full_path,
                        std::vector<std::uint8_t>& buffer, FileState* state) {
  *state = FileState{};
  if (!fs.FileExists(full_path)) {
    state->kind = fs.DirectoryExists(full_path) ? FileState::kUnknown : FileState::kAbsent;
    return err::kSuccess;
  }
  std::unique_ptr<File> in;
  if (ErrorCode e = fs.Open(full_path, OpenMode::kRead, &in); e != err::kSuccess) return e;
  if (buffer.empty()) buffer.resize(1 << 20);
  std::uint32_t crc = 0;
  std::uint64_t size = 0;
  while (true) {
    std::size_t got = 0;
    if (ErrorCode e = in->Read(buffer.data(), buffer.size(), &got); e != err::kSuccess) return e;
    if (got == 0) break;
    crc = Crc32cExtend(crc, buffer.data(), got);
    size += got;
  }
  *state = {FileState::kPresent, crc, size};
  return err::kSuccess;
}

ErrorCode PackageRangeCrc(TWMActionManager& m, std::uint64_t size,
                          std::vector<std::uint8_t>& buffer, std::uint32_t* crc) {
  File* package = m.PackageFile();
  if (package == nullptr) return err::kInvalidHandle;
  if (buffer.empty()) buffer.resize(1 << 20);
  std::uint64_t at = package->Position();
  std::uint32_t sum = 0;
  for (std::uint64_t left = size; left > 0;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
    std::size_t got = 0;
    if (ErrorCode e = package->ReadAt(at, buffer.data(), want, &got); e != err::kSuccess) return e;
    if (got == 0) return err::kHandleEof;
    sum = Crc32cExtend(sum, buffer.data(), got);
    at += got;
    left -= got;
  }
  *crc = sum;
  return err::kSuccess;
}

std::uint32_t FileAttributes(FileSystem& fs, const std::string& full_path) {
  std::uint32_t attributes = 0;
  if (fs.GetAttributes(full_path, &attributes) != err::kSuccess) return 0;
  attributes &= attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kArchive | attr::kNormal;
  return attributes == 0 ? attr::kNormal : attributes;
}

std::string KeptOriginalPath(FileSystem& fs, const std::string& full_path) {
  std::string candidate = full_path + ".original";
  for (int n = 2; fs.FileExists(candidate) || fs.DirectoryExists(candidate); ++n) {
    candidate = full_path + ".original-" + std::to_string(n);
  }
  return candidate;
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
