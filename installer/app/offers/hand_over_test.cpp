#include "installer/app/offers/hand_over.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/testing/fixed_text.h"

namespace quillon::offers {
namespace {

class WindowHandOverTest : public ::testing::Test {
 protected:
  WindowHandOverTest() : windows(&text), form(windows.CreateForm({})), hand_over(windows, *form) {
    form->OnAppMessage = [this](unsigned message, std::uintptr_t, std::intptr_t) {
      if (message != kOfferProgressMessage) return false;
      hand_over.Deliver();
      return true;
    };
  }

  ui::testing::FixedText text{7, 14};
  ui::fake::FakeWindowSystem windows;
  std::unique_ptr<ui::Form> form;
  WindowHandOver hand_over;
};

// The sender waits until the window's message loop ran its work, on the loop's thread.
TEST_F(WindowHandOverTest, WorkRunsOnTheWindowsThreadBeforeTheSenderGoesOn) {
  const std::thread::id window_thread = std::this_thread::get_id();
  std::vector<std::thread::id> ran_on;
  std::atomic<int> returned = 0;
  std::thread kit([&] {
    for (int i = 0; i < 3; ++i) {
      hand_over.Send(kOfferProgressMessage, [&] { ran_on.push_back(std::this_thread::get_id()); });
      // Only once its work ran does a send return.
      EXPECT_EQ(static_cast<int>(ran_on.size()), i + 1);
      ++returned;
    }
  });
  while (returned < 3) {
    windows.WaitForPosted(100);
    windows.ProcessMessages();
  }
  kit.join();
  ASSERT_EQ(ran_on.size(), 3u);
  for (const auto& id : ran_on) EXPECT_EQ(id, window_thread);
}

// A window that is going lets its senders go without running their work: the one waiting and
// any later one.
TEST_F(WindowHandOverTest, ClosingLetsWaitingSendersGoUnrun) {
  std::atomic<bool> ran = false;
  std::thread kit([&] { hand_over.Send(kOfferProgressMessage, [&] { ran = true; }); });
  ASSERT_TRUE(windows.WaitForPosted(10000));
  hand_over.Close();
  kit.join();
  hand_over.Send(kOfferProgressMessage, [&] { ran = true; });
  windows.ProcessMessages();
  EXPECT_FALSE(ran);
}

// Work for a window that has gone is dropped at once instead of waiting for ever.
TEST_F(WindowHandOverTest, WorkForAWindowThatIsGoneIsDropped) {
  WindowHandOver orphan(windows, *form);
  form.reset();
  bool ran = false;
  orphan.Send(kOfferProgressMessage, [&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_EQ(orphan.Deliver(), 0);
}

}  // namespace
}  // namespace quillon::offers
