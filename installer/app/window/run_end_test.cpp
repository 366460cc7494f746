#include "installer/app/window/run_end.h"

#include <gtest/gtest.h>

#include "installer/app/window/run_texts.h"
#include "installer/platform/fake/fake_processes.h"

namespace quillon {
namespace {

WindowRunState Ended(WindowRole role, bool failed, bool hosted) {
  WindowRunState state;
  state.role = role;
  state.Failed = failed;
  state.Hosted = hosted;
  state.Stage = 2;
  state.Busy = true;
  return state;
}

TEST(RunEndTest, HostedRunsTellTheHostAndEnd) {
  struct Case {
    WindowRole role;
    bool failed;
    int code;
  };
  const Case cases[] = {
      {WindowRole::kInstaller, false, 40513},
      {WindowRole::kUninstaller, false, 40513},
      {WindowRole::kInstaller, true, 40000},
      {WindowRole::kUninstaller, true, 40000},
  };
  for (const Case& c : cases) {
    const RunEndPlan plan = PlanRunEnd(Ended(c.role, c.failed, true));
    EXPECT_EQ(plan.set_completed, !c.failed);
    EXPECT_EQ(plan.record, !c.failed);
    EXPECT_EQ(plan.host_code, c.code);
    EXPECT_TRUE(plan.terminate);
    EXPECT_EQ(plan.log_line_text, 0);
  }
}

TEST(RunEndTest, VisibleRunsLogTheirEndAndWaitForOffers) {
  RunEndPlan plan = PlanRunEnd(Ended(WindowRole::kInstaller, false, false));
  EXPECT_TRUE(plan.set_completed);
  EXPECT_EQ(plan.log_line_text, 43);
  EXPECT_TRUE(plan.complete_now);
  EXPECT_EQ(plan.host_code, 0);
  EXPECT_FALSE(plan.terminate);

  EXPECT_EQ(PlanRunEnd(Ended(WindowRole::kUninstaller, false, false)).log_line_text, 44);

  WindowRunState offers = Ended(WindowRole::kInstaller, false, false);
  offers.OffersPending = true;
  plan = PlanRunEnd(offers);
  EXPECT_TRUE(plan.start_offers);
  EXPECT_FALSE(plan.complete_now);

  offers.Failed = true;
  plan = PlanRunEnd(offers);
  EXPECT_FALSE(plan.set_completed);
  EXPECT_EQ(plan.log_line_text, 0);
  EXPECT_FALSE(plan.start_offers);
  EXPECT_TRUE(plan.complete_now);
}

TEST(RunEndTest, CompletionRecordsOnlyAutomaticSuccessesAndFreesTheFolder) {
  WindowRunState state = Ended(WindowRole::kInstaller, false, false);
  CompletionPlan plan = CompleteRun(state);
  EXPECT_TRUE(state.Done);
  EXPECT_FALSE(state.Busy);
  EXPECT_TRUE(plan.show_finish_page);
  EXPECT_TRUE(plan.record);
  EXPECT_TRUE(plan.notify_companion);

  state = Ended(WindowRole::kUninstaller, false, false);
  plan = CompleteRun(state);
  EXPECT_TRUE(plan.record);

  state = Ended(WindowRole::kInstaller, true, false);
  plan = CompleteRun(state);
  EXPECT_FALSE(plan.record);

  state = Ended(WindowRole::kInstaller, false, false);
  state.AutoInstall = false;
  plan = CompleteRun(state);
  EXPECT_FALSE(plan.record);
  EXPECT_FALSE(plan.notify_companion);

  FakeProcesses processes;
  InstallLock lock(processes);
  const std::string folder = "C:\\Games\\GTA\\";
  ASSERT_TRUE(lock.Take(folder));
  state = Ended(WindowRole::kInstaller, false, false);
  CompleteRun(state);
  EnterFinishPage(state, lock);
  EXPECT_EQ(state.Stage, 3);
  EXPECT_FALSE(lock.Held());
  EXPECT_EQ(InstallButtonTextNumber(state), 5);
  InstallLock next(processes);
  EXPECT_TRUE(next.Take(folder));
}

TEST(RunEndTest, ExitIsIgnoredWhileTheActionsRun) {
  WindowRunState state;
  EXPECT_EQ(PressExit(state), ExitOutcome::kClose);
  state = Ended(WindowRole::kInstaller, false, false);
  EXPECT_EQ(PressExit(state), ExitOutcome::kIgnored);
  CompleteRun(state);
  EXPECT_EQ(PressExit(state), ExitOutcome::kFinishAndClose);
}

}  // namespace
}  // namespace quillon
