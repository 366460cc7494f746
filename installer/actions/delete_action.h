#pragma once
#include <string>
#include <vector>

#include "installer/package/action.h"
#include "installer/package/file_entry.h"
#include "installer/platform/errors.h"

namespace quillon {

// N2: removes files from the game folder (or an environment folder). Installing automatically
// it first saves each file into the uninstaller as an N1 record. The uninstaller runs it to
// remove what the copy action created, folders included. For games 4 and 9 it schedules a
// whole mod folder for removal at the end of the run.
class TWMActionDelete : public TWMAction {
 public:
  TWMActionDelete();

  void InstallMod() override;
  void GetLinks() override;
  void BeforeInstall() override;
  // Manual mode: the readme's step that lists the files the player removes by hand.
  std::string GetDiscriptionAction() override;
  bool WriteToReadme() override { return !manual_deletions_.empty(); }

  // The error box for a file that could not be saved or deleted; nothing when silent.
  void ShowMessageErrorDelete(ErrorCode code);

 private:
  // False when the record must not be processed further (an unsafe entry failed the run).
  // Uninstalling, `after` is what the install left at the path: a file that holds something else
  // now is not removed.
  bool DeleteEntry(const std::string& path, const std::string& folder, const FileState& after);
  // An entry that must not be touched fails the run: log line, box, OnError, rollback.
  void Fail(const std::string& reason);

  std::vector<std::uint8_t> buffer_;  // filled only where a copy goes through memory
  // The folder this run scheduled for removal, and the emptied folders to remove at its end.
  std::string scheduled_folder_;
  std::vector<std::string> emptied_folders_;
  std::vector<std::string> manual_deletions_;  // manual mode: what the readme asks to remove
};

}  // namespace quillon
