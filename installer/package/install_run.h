#pragma once
#include <functional>
#include <string>

#include "installer/package/uninstaller_placement.h"
#include "installer/util/status.h"

namespace quillon {

class FileSystem;
class TWMActionManager;

// The game folder test: "gta_sa.exe" or "gta-sa.exe" directly in `folder`.
bool HoldsGame(FileSystem& fs, const std::string& folder);

// What a front end keeps beyond the game folder (the registry records and the Start-menu
// shortcut); either may be empty.
struct RunRecords {
  // Before an automatic install changes anything: the game folder is claimed (its archive mark).
  std::function<void()> claim;
  // After a run that did not fail.
  std::function<void()> record;
  // Set by a front end whose end goes on after the actions: the record then waits for its
  // Record() call instead of coming as Run returns. The window records a hosted run before it
  // tells its host (inside OnFinish), and a visible one only once the offer kit has made its last
  // report and the finish page is shown.
  bool recorded_at_front_end_end = false;
};

// One run of a loaded package, the same for the installer's window, the command line and the
// preview: the outputs are prepared (the service folder and the uninstaller's place by one
// rule, or the uninstaller's own file for an uninstall), the actions run, the result is
// recorded, and what happened comes back as a Status whose message says it for people.
//
// A run that cannot begin (its uninstaller cannot be written) ends as a failed run does: the
// manager is failed and OnFinish is raised, so front ends have one way to learn of the end.
// A failed run leaves no service folder of its own behind.
class InstallRun {
 public:
  InstallRun(TWMActionManager& manager, RunRecords records = {});
  InstallRun(const InstallRun&) = delete;
  InstallRun& operator=(const InstallRun&) = delete;

  // Runs the package in hand into the manager's game path (the game folder, or the manual
  // folder), in the manager's mode (AutoInstall, Installator). A failure's kind: the package's
  // own when it cannot be read or trusted, an I/O error otherwise.
  [[nodiscard]] Status Run();

  // The run's record step: the front end's `record`, once, for a run that began and did not
  // fail; nothing otherwise. Run takes it itself unless the front end times it.
  void Record();

  // Where this run's uninstaller is (an uninstall's: the file run), and whether the run wrote it.
  const UninstallerPlacement& placement() const { return placement_; }
  // The run got past writing its uninstaller's start.
  bool began() const { return began_; }

 private:
  Status Prepare();
  Status Outcome() const;

  TWMActionManager& manager_;
  RunRecords records_;
  UninstallerPlacement placement_;
  std::string service_folder_;
  bool began_ = false;
  bool recorded_ = false;
  bool installing_ = true;  // the mode the run started in (a rollback runs as an uninstall)
  bool automatic_ = true;
};

}  // namespace quillon
