#include "installer/app/window/install_start.h"

namespace quillon {

bool BeginInstall(WindowRunState& state, const std::string& game_path, InstallLock& lock,
                  Processes& processes, ui::WindowSystem& windows, const TmiLangManager& languages) {
  const auto error = [&](int text_number) {
    windows.ShowMessage(languages.rLng(text_number - 1), "", PromptIcon::kError, PromptButtons::kOk);
  };
  // A hosted run has its host to keep order; it goes ahead whatever the lock says.
  if (!lock.Take(game_path) && !state.Hosted) {
    error(46);
    return false;
  }
  if (state.AutoInstall && processes.IsRunning({"gta_sa.exe", "gta-sa.exe"})) {
    error(state.role == WindowRole::kInstaller ? 23 : 24);
    return false;
  }
  ++state.Stage;
  return true;
}

}  // namespace quillon
