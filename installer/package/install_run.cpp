#include "installer/package/install_run.h"

#include <utility>

#include "installer/package/action_manager.h"
#include "installer/platform/file_system.h"
#include "installer/util/path.h"

namespace quillon {

bool HoldsGame(FileSystem& fs, const std::string& folder) {
  // No folder is no game: "" would otherwise test the root of the current drive.
  const std::string base = path::WithTrailingSeparator(folder);
  return !folder.empty() &&
         (fs.FileExists(base + "gta_sa.exe") || fs.FileExists(base + "gta-sa.exe"));
}

InstallRun::InstallRun(TWMActionManager& manager, RunRecords records)
    : manager_(manager), records_(std::move(records)) {}

Status InstallRun::Prepare() {
  TWMActionManager& m = manager_;
  if (!installing_) {
    // An uninstall runs the uninstaller's own records and writes none.
    placement_ = UninstallerPlacement{m.rFileName(), false, false};
    m.SetUninstallerPath(placement_.path);
    m.SetCreatingUninstaller(false);
    return Status::Ok();
  }
  // The archive is marked only now that the player installs: one who only looks changes
  // nothing in the game folder.
  if (automatic_ && records_.claim) records_.claim();
  service_folder_ = path::WithTrailingSeparator(m.rGamePath()) + kServiceFolder;
  return PlaceUninstaller(m, m.rGamePath(), &placement_);
}

Status InstallRun::Run() {
  TWMActionManager& m = manager_;
  installing_ = m.Installator;
  automatic_ = m.AutoInstall;
  began_ = false;
  recorded_ = false;
  // A service folder that cannot be made leaves the manager set to write its uninstaller
  // there: the run then refuses to start, with its own error box and log line, before anything
  // changes. That refusal is what this run reports.
  (void)Prepare();

  TNotifyEvent finish = m.OnFinish;
  m.OnFinish = [this, &finish](TObject* sender) {
    began_ = true;
    if (finish) finish(sender);
  };
  m.Start();
  m.OnFinish = finish;
  if (!began_) {
    m.SetFailed();
    if (finish) finish(&m);
  }

  if (!m.Failed()) {
    m.SetCompleted(true);
    if (!records_.recorded_at_front_end_end) Record();
    return Status::Ok();
  }
  m.SetCompleted(false);
  // A run that changed nothing leaves no service folder of its own behind (removing a folder
  // only succeeds when it is empty).
  if (placement_.made_service_folder) (void)m.env().files->RemoveDirectory(service_folder_);
  return Outcome();
}

void InstallRun::Record() {
  if (recorded_ || !began_ || manager_.Failed()) return;
  recorded_ = true;
  if (records_.record) records_.record();
}

Status InstallRun::Outcome() const {
  const TWMActionManager& m = manager_;
  if (!m.PackageStatus().ok()) return m.PackageStatus();
  const std::string& uninstaller = placement_.path;
  if (!installing_) {
    if (m.UndoFailures() != 0) {
      return Status::IOError("uninstall incomplete: " + std::to_string(m.UndoFailures()) +
                             " change(s) could not be undone; what was undone stays undone, and " +
                             uninstaller + " was kept: run it again to finish");
    }
    return Status::IOError("uninstall failed");
  }
  if (!automatic_) return Status::IOError("extraction failed");
  if (!began_) {
    return Status::IOError("install failed: the uninstaller " + uninstaller +
                           " could not be written; nothing was changed");
  }
  if (placement_.creating) return Status::IOError("install failed; every change was rolled back");
  return Status::IOError(
      "install failed; changes made before the failure were not rolled back, because an "
      "uninstaller from an earlier install exists at " +
      uninstaller);
}

}  // namespace quillon
