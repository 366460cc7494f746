#include "installer/app/window/run_monitor.h"

#include <gtest/gtest.h>

#include "installer/ui/fake/fake_window_system.h"

namespace quillon {
namespace {

class RunMonitorTest : public ::testing::Test {
 protected:
  RunMonitorTest() {
    monitor_.OnBarPosition = [this](int position) { bar_.push_back(position); };
    monitor_.OnLogView = [this](const std::string& text) { view_ = text; };
  }

  ui::fake::FakeWindowSystem windows_{nullptr};
  std::unique_ptr<ui::Form> form_ = windows_.CreateForm({});
  WindowRunState state_;
  RunMonitor monitor_{state_, windows_, *form_};
  std::vector<int> bar_;
  std::string view_;
};

TEST_F(RunMonitorTest, ProgressMovesBarAndTaskbarAndKeepsTheWindowAnswering) {
  state_.OfferReserve = 4;
  monitor_.Progress(50, 100);
  monitor_.Progress(100, 100);
  EXPECT_EQ(bar_, (std::vector<int>{46, 96}));
  const auto& taskbar = static_cast<ui::fake::FakeForm&>(*form_).Taskbar();
  ASSERT_EQ(taskbar.size(), 2u);
  EXPECT_EQ(taskbar[1], (std::pair<std::uint64_t, std::uint64_t>{100, 100}));
  EXPECT_EQ(windows_.Processed(), 2);
}

TEST_F(RunMonitorTest, LogOf150LinesShowsLines51To150AndCopiesThemAll) {
  for (int i = 1; i <= 150; ++i) monitor_.Action("file" + std::to_string(i), "Copy ");
  EXPECT_EQ(view_.rfind("Copy file51\r\n", 0), 0u);
  EXPECT_EQ(view_.size() - view_.rfind("Copy file150\r\n"), std::string("Copy file150\r\n").size());
  ASSERT_TRUE(monitor_.CopyLog());
  const std::string copied = windows_.ClipboardText();
  EXPECT_EQ(copied.rfind("Copy file1\r\nCopy file2\r\n", 0), 0u);
  EXPECT_EQ(copied.substr(copied.size() - 12), "Copy file150");
}

TEST_F(RunMonitorTest, ErrorFillsTheBarClearsTheStripAndDropsTheOffers) {
  bool cleared = false;
  monitor_.OnClearScreenshots = [&] { cleared = true; };
  state_.OffersPending = true;
  monitor_.Error();
  EXPECT_TRUE(cleared);
  EXPECT_EQ(bar_, std::vector<int>{100});
  EXPECT_FALSE(state_.OffersPending);
}

}  // namespace
}  // namespace quillon
