/*
 * Runs TmiAlphaShow on a fake window system whose timers advance by hand, recording alpha after
 * each 25 ms tick. The tests check the fade-in values, speed clamping, the refused close and its
 * stepped fade-out, the immediate close at session end, and that the wrapped handlers come back.
 */
#include "installer/ui/alpha_show.h"

#include <gtest/gtest.h>

#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/testing/fixed_text.h"

namespace quillon::ui {
namespace {

struct FadeRig {
  testing::FixedText text;
  fake::FakeWindowSystem system{&text};
  std::unique_ptr<Form> form;
  std::unique_ptr<TmiAlphaShow> fade;
  int closes = 0;
  // OnClose is set before the fade is made, and the fade wraps only OnShow and OnCloseQuery, so
  // closes counts the closes that really happen.
  FadeRig(int speed) {
    FormOptions o;
    o.layered = true;
    form = system.CreateForm(o);
    form->OnClose = [this] { ++closes; };
    fade = std::make_unique<TmiAlphaShow>(form.get(), &system.Timers());
    fade->SetAlphaSpeed(speed);
  }
  // Ticks until the fade's timer stops; each entry is the alpha after one tick.
  std::vector<int> Run() {
    std::vector<int> seen;
    while (fade->Fading()) {
      system.timers().Advance(25);
      seen.push_back(form->Alpha());
    }
    return seen;
  }
};

TEST(AlphaShow, FadesInBySpeedThenSnapsTo255) {
  FadeRig rig(20);
  EXPECT_EQ(rig.form->Alpha(), 0);
  rig.form->Show();
  std::vector<int> seen = rig.Run();
  std::vector<int> expected;
  // Eleven steps of 20 reach 220 and the twelfth snaps to 255, so the clock stands at 300 ms.
  for (int a = 20; a <= 220; a += 20) expected.push_back(a);
  expected.push_back(255);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(rig.system.timers().now(), 25 * 12);
}

TEST(AlphaShow, SpeedIsClampedAndCloseWaitsForTheFadeOut) {
  FadeRig rig(50);
  EXPECT_EQ(rig.fade->AlphaSpeed(), 20);
  rig.fade->SetAlphaSpeed(0);
  EXPECT_EQ(rig.fade->AlphaSpeed(), 1);
  rig.fade->SetAlphaSpeed(7);
  rig.form->Show();
  rig.Run();
  rig.form->Close();
  EXPECT_TRUE(rig.form->Visible());  // refused: fading out first
  EXPECT_EQ(rig.closes, 0);
  std::vector<int> seen = rig.Run();
  ASSERT_GE(seen.size(), 8u);
  // The first fade-out tick from 255 at speed 7.
  EXPECT_EQ(seen[0], 248);
  // Below the speed it steps by one: ... 17, 10, 3, 2, 1, 0.
  std::vector<int> tail(seen.end() - 6, seen.end());
  EXPECT_EQ(tail, (std::vector<int>{17, 10, 3, 2, 1, 0}));
  EXPECT_FALSE(rig.form->Visible());
  EXPECT_EQ(rig.closes, 1);
}

TEST(AlphaShow, EndingTheSessionClosesAtOnce) {
  FadeRig rig(20);
  rig.form->Show();
  rig.Run();
  rig.form->ending_session = true;
  rig.form->Close();
  EXPECT_EQ(rig.closes, 1);
  EXPECT_FALSE(rig.fade->Fading());
}

// Once the fade goes, the form shows and closes with its own handlers again.
TEST(AlphaShow, TheFormGetsItsHandlersBackWhenTheFadeGoes) {
  FadeRig rig(20);
  rig.fade.reset();
  int shows = 0;
  rig.form->OnShow = [&] { ++shows; };
  // A handler that always refuses: once the inner fade goes, this restored handler must be the one
  // that answers.
  rig.form->OnCloseQuery = [] { return false; };
  {
    TmiAlphaShow fade(rig.form.get(), &rig.system.Timers());
    rig.form->Show();
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(fade.Fading());
  }
  rig.form->Hide();
  rig.form->SetAlpha(255);
  // No fade is attached now, so showing leaves the alpha at 255 rather than resetting it to 0.
  rig.form->Show();
  EXPECT_EQ(shows, 2);
  EXPECT_EQ(rig.form->Alpha(), 255);
  ASSERT_TRUE(rig.form->OnCloseQuery);
  EXPECT_FALSE(rig.form->OnCloseQuery());
}

}  // namespace
}  // namespace quillon::ui
