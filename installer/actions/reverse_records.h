#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "installer/package/action_manager.h"
#include "installer/package/file_entry.h"

namespace quillon {

// Reverse records that the copy and delete actions append to the uninstaller being written,
// through a ReverseRecordWriter: a record that fails half-way is cut off again.

// Where a failure came from: the file being saved, or the uninstaller.
struct SaveResult {
  ErrorCode code = err::kSuccess;
  bool source_failed = false;
  std::uint64_t entry_at = 0;  // where the record's file entry lies in the uninstaller
  bool ok() const { return code == err::kSuccess; }
};

// "N", `number`, count 1, the file header (path, folder name, length) and the bytes of `source`,
// copied in chunks of `chunk` bytes (through `buffer` where the system cannot copy between
// files itself), with messages handled between them: brings the file back as it is now.
// `attributes` are the file's own (taken before the install changed them), brought back with it.
SaveResult WriteSavedFileRecord(TWMActionManager& m, std::uint32_t number,
                                const std::string& path_field, const std::string& folder_field,
                                const std::string& source, std::size_t chunk,
                                std::vector<std::uint8_t>& buffer, std::uint32_t attributes);

// "N", `number`, count 1, path and folder name: removes what the install is about to create.
SaveResult WriteRemovalRecord(TWMActionManager& m, std::uint32_t number,
                              const std::string& path_field, const std::string& folder_field);

// Remembers that the record whose entry lies at `entry_at` undoes a change of `full_path`: every
// later StateAfterInstall of that path is written into it.
void RememberRecordOf(TWMActionManager& m, const std::string& full_path, std::uint64_t entry_at);
// Writes what the install left at `full_path` into the records that undo its changes, so that the
// uninstaller recognises the file. Fails only when the uninstaller cannot be written.
ErrorCode StateAfterInstall(TWMActionManager& m, const std::string& full_path,
                            const FileState& state);

// StateAfterInstall with what lies at `full_path` now, for a file changed again after the
// change its record undoes (a copied file edited by a later record of the same install).
ErrorCode RefreshStateAfterInstall(TWMActionManager& m, const std::string& full_path);

// What lies at `full_path` now: absent, or present with its size and CRC-32C (read in chunks of
// `buffer`'s size).
ErrorCode ReadFileState(FileSystem& fs, const std::string& full_path,
                        std::vector<std::uint8_t>& buffer, FileState* state);
// The CRC-32C of the next `size` bytes of the package's action section; its position stays.
ErrorCode PackageRangeCrc(TWMActionManager& m, std::uint64_t size,
                          std::vector<std::uint8_t>& buffer, std::uint32_t* crc);
// The attributes a restored file gets back (none of a folder's); 0 when unknown.
std::uint32_t FileAttributes(FileSystem& fs, const std::string& full_path);

// A free name beside `full_path` that keeps an original the uninstaller must not write over the
// file: "<name>.original", else "<name>.original-2" and so on.
std::string KeptOriginalPath(FileSystem& fs, const std::string& full_path);

// The manager's backed-up list holds the full paths already saved in this run; Windows names
// compare ignoring case.
bool IsBackedUp(TWMActionManager& m, const std::string& full_path);
void MarkBackedUp(TWMActionManager& m, const std::string& full_path);

}  // namespace quillon
