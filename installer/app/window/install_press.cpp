#include "installer/app/window/install_press.h"

#include "installer/app/registry_records.h"
#include "installer/package/action_manager.h"

namespace quillon {

PressOutcome PressInstall(WindowRunState& state, const std::string& game_path, FileSystem& files,
                          TWMActionManager& actions, ui::WindowSystem& windows,
                          const TmiLangManager& languages) {
  const auto text = [&](int number) { return languages.rLng(number - 1); };
  if (state.AutoInstall && !TRegistryRecords::HoldsGame(files, game_path)) {
    windows.ShowMessage(text(22), "", PromptIcon::kError, PromptButtons::kOk);
    return state.Hosted ? PressOutcome::kTerminate : PressOutcome::kRefused;
  }
  if (!state.Hosted && !state.AutoInstall && !files.DirectoryExists(game_path) &&
      !actions.RelativeForceDir(game_path)) {
    windows.ShowMessage(text(49), text(29), PromptIcon::kError, PromptButtons::kOk);
    return PressOutcome::kRefused;
  }
  if (state.Hosted) return PressOutcome::kStartInstall;
  switch (state.Stage) {
    case 0:
      break;
    case 1:
      return PressOutcome::kStartInstall;
    case 2:
      return PressOutcome::kShowFinishPage;
    default:
      return PressOutcome::kFinishAndClose;
  }
  if (state.role == WindowRole::kInstaller && state.OffersShown) return PressOutcome::kShowOffers;
  state.Stage = 1;
  return PressOutcome::kStartInstall;
}

}  // namespace quillon
