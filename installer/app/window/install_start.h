#pragma once
#include <string>

#include "installer/app/lang/lang.h"
#include "installer/app/window/install_lock.h"
#include "installer/app/window/run_state.h"
#include "installer/platform/processes.h"
#include "installer/ui/window_system.h"

namespace quillon {

// The checks before a run: the folder's install lock, then the game not running. A refusal is
// told in an error box and leaves the stage as it was, so the next press tries again; a start
// moves the window to the next stage and returns true.
bool BeginInstall(WindowRunState& state, const std::string& game_path, InstallLock& lock,
                  Processes& processes, ui::WindowSystem& windows, const TmiLangManager& languages);

}  // namespace quillon
