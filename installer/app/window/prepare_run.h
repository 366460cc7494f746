#pragma once
#include <string>

#include "installer/app/window/run_state.h"
#include "installer/platform/errors.h"

namespace quillon {

class TWMActionManager;

// Readies the manager for a run started from the window, as every front end does: the service
// folder (automatic mode), where the uninstaller goes, and whether this run writes it.
// `folder` is the path edit's folder. The error when the service folder cannot be made; the
// manager's run then refuses to start before it changes anything.
ErrorCode PrepareRun(const WindowRunState& state, const std::string& folder,
                     TWMActionManager& actions);

}  // namespace quillon
