#include "installer/app/window/run_end.h"

namespace quillon {

RunEndPlan PlanRunEnd(const WindowRunState& state) {
  const bool installer = state.role == WindowRole::kInstaller;
  RunEndPlan plan;
  plan.set_completed = !state.Failed;
  if (state.Hosted) {
    plan.record = !state.Failed;
    plan.host_code = state.Failed ? kHostedRunFailed : kHostedRunSucceeded;
    plan.terminate = true;
    return plan;
  }
  if (!state.Failed) {
    plan.log_line_text = installer ? 43 : 44;
    plan.start_offers = state.OffersPending;
  }
  plan.complete_now = !plan.start_offers;
  return plan;
}

CompletionPlan CompleteRun(WindowRunState& state) {
  CompletionPlan plan;
  state.Done = true;
  plan.show_finish_page = !state.Hosted;
  state.Busy = false;
  plan.record = !state.Failed && state.AutoInstall;
  plan.notify_companion = state.AutoInstall && !state.Hosted;
  return plan;
}

void EnterFinishPage(WindowRunState& state, InstallLock& lock) {
  lock.Release();
  state.Busy = false;
  ++state.Stage;
}

ExitOutcome PressExit(const WindowRunState& state) {
  if (state.Busy) return ExitOutcome::kIgnored;
  return state.Done ? ExitOutcome::kFinishAndClose : ExitOutcome::kClose;
}

}  // namespace quillon
