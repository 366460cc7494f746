#include "installer/app/window/prepare_run.h"

#include "installer/package/action_manager.h"
#include "installer/package/uninstaller_placement.h"

namespace quillon {

ErrorCode PrepareRun(const WindowRunState& state, const std::string& folder,
                     TWMActionManager& actions) {
  actions.AutoInstall = state.AutoInstall;
  UninstallerPlacement placement;
  return PlaceUninstaller(actions, folder, &placement);
}

}  // namespace quillon
