#include <gtest/gtest.h>

#include "installer/controls/check_box.h"
#include "installer/controls/check_slider.h"
#include "installer/controls/testing/rig.h"
#include "installer/ui/testing/rounded_box.h"

namespace quillon::controls {
namespace {

using namespace ui;
using testing::FrameColour;
using testing::Rig;
using testing::Strip;

TEST(CheckBox, SkinSizesTheBoxAndFramesFollowTheState) {
  Rig rig;
  auto* box = rig.surface.Add<WTSPCheckBox>();
  EXPECT_EQ(box->BoundsRect(), (Rect{0, 0, 20, 20}));
  box->SetSkin(Strip(13, 12, 6, true));  // 13 x 72
  EXPECT_EQ(box->BoundsRect(), (Rect{0, 0, 13, 12}));

  struct Case {
    bool checked, mouse, enabled;
    int frame;
  } cases[] = {
      {false, false, true, 0}, {true, false, true, 1}, {false, true, true, 2},
      {true, true, true, 3},   {false, true, false, 4}, {true, false, false, 5},
  };
  for (const Case& c : cases) {
    box->SetChecked(c.checked);
    box->SetMouse(c.mouse);
    box->SetEnabled(c.enabled);
    EXPECT_EQ(box->Frame(), c.frame);
    EXPECT_EQ(rig.PixelAt(6, 6), FrameColour(c.frame)) << c.frame;
  }
}

// The focus ring follows the box's own rounding, read from its first frame; a square picture
// keeps the square ring.
TEST(CheckBox, CornerRadiusComesFromThePicture) {
  WTSPCheckBox box;
  const Bitmap frame = ui::testing::RoundedBox(16, 16, 4);
  Bitmap strip(16, 16 * 6);
  for (int f = 0; f < 6; ++f)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) strip.Set(x, f * 16 + y, frame.At(x, y));
  box.SetSkin(strip);
  EXPECT_NEAR(box.CornerRadius(), 4, 1);
  box.SetSkin(Strip(13, 12, 6, true));
  EXPECT_EQ(box.CornerRadius(), 0);
}

TEST(CheckBox, ClickTogglesAndTheMouseLookEndsWhenThePointerLeaves) {
  Rig rig;
  auto* box = rig.surface.Add<WTSPCheckBox>();
  box->SetSkin(Strip(13, 12, 6, true));
  std::vector<bool> clicks;
  box->OnClick = [&](Control&) { clicks.push_back(box->Checked()); };
  rig.Move(5, 5);
  EXPECT_TRUE(box->Mouse());
  rig.Down(5, 5);
  rig.Up(5, 5);
  rig.Click(5, 5);
  EXPECT_EQ(clicks, (std::vector<bool>{true, false}));
  rig.Down(5, 5);
  rig.Move(50, 50);  // held: the box still sees the pointer, now outside
  EXPECT_FALSE(box->Mouse());
  rig.Up(50, 50);
  rig.Move(5, 5);
  rig.Move(80, 80);
  EXPECT_FALSE(box->Mouse());
  EXPECT_EQ(rig.PixelAt(6, 6), FrameColour(0));
}

TEST(CheckSlider, PressSelectsAHalfAndClicksOnlyOnChange) {
  Rig rig;
  auto* s = rig.surface.Add<WTSPCheckSlider>();
  s->SetBounds(0, 0, 100, 20);
  int clicks = 0;
  s->OnClick = [&](Control&) { ++clicks; };
  rig.Click(10, 5);  // already left
  EXPECT_EQ(clicks, 0);
  rig.Click(60, 5);
  EXPECT_EQ(s->EnabledPosition(), TEnabledPosition::epRight);
  EXPECT_EQ(clicks, 1);
  rig.Click(99, 5);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(s->CursorAt({10, 5}), Cursor::kHand);
  EXPECT_EQ(s->CursorAt({60, 5}), Cursor::kDefault);
  rig.Click(49, 5);
  EXPECT_EQ(s->EnabledPosition(), TEnabledPosition::epLeft);
  EXPECT_EQ(clicks, 2);
}

TEST(CheckSlider, UnselectedHalfShowsItsMouseLook) {
  Rig rig;
  auto* s = rig.surface.Add<WTSPCheckSlider>();
  s->SetBounds(0, 0, 100, 20);
  WTSPCheckSlider::Pictures p;
  p.LEnabledCenter = Bitmap(4, 20, Rgb(1, 0, 0));
  p.REnabledCenter = Bitmap(4, 20, Rgb(2, 0, 0));
  p.DisableCenter = Bitmap(4, 20, Rgb(3, 0, 0));
  p.DisableCenterMouse = Bitmap(4, 20, Rgb(4, 0, 0));
  s->SetPictures(p);
  EXPECT_EQ(rig.PixelAt(20, 18), Rgb(1, 0, 0));
  EXPECT_EQ(rig.PixelAt(80, 18), Rgb(3, 0, 0));
  rig.Move(80, 18);
  EXPECT_EQ(rig.PixelAt(80, 18), Rgb(4, 0, 0));
  rig.Move(20, 18);  // the selected half has no mouse look
  EXPECT_EQ(rig.PixelAt(20, 18), Rgb(1, 0, 0));
  EXPECT_EQ(rig.PixelAt(80, 18), Rgb(3, 0, 0));
}

}  // namespace
}  // namespace quillon::controls
