#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "installer/package/action_manager.h"

namespace quillon {

// Reverse records that the copy and delete actions append to the uninstaller being written,
// through a ReverseRecordWriter: a record that fails half-way is cut off again.

// Where a failure came from: the file being saved, or the uninstaller.
struct SaveResult {
  ErrorCode code = err::kSuccess;
  bool source_failed = false;
  bool ok() const { return code == err::kSuccess; }
};

// "N", `number`, count 1, the file header (path, folder name, length) and the bytes of `source`,
// copied in chunks of `chunk` bytes (through `buffer` where the system cannot copy between
// files itself), with messages handled between them: brings the file back as it is now.
SaveResult WriteSavedFileRecord(TWMActionManager& m, std::uint32_t number,
                                const std::string& path_field, const std::string& folder_field,
                                const std::string& source, std::size_t chunk,
                                std::vector<std::uint8_t>& buffer);

// "N", `number`, count 1, path and folder name: removes what the install is about to create.
SaveResult WriteRemovalRecord(TWMActionManager& m, std::uint32_t number,
                              const std::string& path_field, const std::string& folder_field);

// The manager's backed-up list holds the full paths already saved in this run; Windows names
// compare ignoring case.
bool IsBackedUp(TWMActionManager& m, const std::string& full_path);
void MarkBackedUp(TWMActionManager& m, const std::string& full_path);

}  // namespace quillon
