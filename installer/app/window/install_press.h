#pragma once
#include <string>

#include "installer/app/lang/lang.h"
#include "installer/app/window/run_state.h"
#include "installer/platform/file_system.h"
#include "installer/ui/window_system.h"

namespace quillon {

class TWMActionManager;

// What one press of the install button leads to; the window carries it out.
enum class PressOutcome {
  kRefused,          // told in an error box; the page stays
  kTerminate,        // hosted run with a folder that does not hold the game
  kShowOffers,       // the offers page comes first
  kStartInstall,
  kShowFinishPage,
  kFinishAndClose,
};

// Checks the folder (the game in automatic mode; the manual folder is made with its parents)
// and moves the welcome page on. `game_path` is the action manager's game folder.
PressOutcome PressInstall(WindowRunState& state, const std::string& game_path, FileSystem& files,
                          TWMActionManager& actions, ui::WindowSystem& windows,
                          const TmiLangManager& languages);

}  // namespace quillon
