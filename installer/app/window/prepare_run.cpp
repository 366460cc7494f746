#include "installer/app/window/prepare_run.h"

#include "installer/app/window/run_texts.h"
#include "installer/package/action_manager.h"
#include "installer/platform/file_system.h"
#include "installer/util/path.h"

namespace quillon {

std::string FileNamePart(const std::string& name) {
  std::string part = name;
  for (char& c : part) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) c = '_';
  }
  return part;
}

bool PrepareRun(const WindowRunState& state, const std::string& folder, FileSystem& files,
                TWMActionManager& actions) {
  if (state.AutoInstall) {
    const std::string service = path::WithTrailingSeparator(actions.rGamePath()) + "Halvorn\\";
    if (!files.DirectoryExists(service) && !actions.RelativeForceDir(service)) return false;
  }
  const std::string model =
      FileNamePart(actions.DescriptionStore().ReadString("RPM", "REPLASE_MODEL_NAME", ""));
  const std::string uninstaller =
      UninstallerPathFor(folder, model, path::FileName(actions.rFileName()));
  actions.SetUninstallerPath(uninstaller);
  actions.SetCreatingUninstaller(!files.FileExists(uninstaller));
  return true;
}

}  // namespace quillon
