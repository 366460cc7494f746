#pragma once
#include "installer/app/window/install_lock.h"
#include "installer/app/window/run_state.h"

namespace quillon {

// Window message codes a hosted run ends with.
constexpr int kHostedRunSucceeded = 40513;
constexpr int kHostedRunFailed = 40000;

// What the window does when the action list has ended.
struct RunEndPlan {
  bool set_completed = false;  // the manager's completion flag (cleared otherwise)
  int log_line_text = 0;       // text number of the closing log line, 0 for none
  bool start_offers = false;   // completion follows the offer kit's last report
  bool complete_now = false;
  // Hosted runs record the result, tell the host and end the program.
  bool record = false;  // the run's record step
  int host_code = 0;
  bool terminate = false;
};

RunEndPlan PlanRunEnd(const WindowRunState& state);

// What completing the run changes beyond the state.
struct CompletionPlan {
  bool show_finish_page = false;
  bool record = false;             // the run's record step: registry records and shortcut
  bool notify_companion = false;   // code 666 to the companion window
};

// Marks the run done and no longer busy (the exit button works again).
CompletionPlan CompleteRun(WindowRunState& state);

// The finish page: the folder is free for other installers and the page moves on.
void EnterFinishPage(WindowRunState& state, InstallLock& lock);

enum class ExitOutcome {
  kIgnored,         // the actions run: leaving now would leave the game half changed
  kClose,
  kFinishAndClose,  // after a run: the settings and the path are saved first
};

ExitOutcome PressExit(const WindowRunState& state);

}  // namespace quillon
