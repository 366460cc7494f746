#include <gtest/gtest.h>

#include "installer/controls/slider.h"
#include "installer/controls/testing/rig.h"

namespace quillon::controls {
namespace {

using namespace ui;
using testing::Rig;

struct SliderRig : Rig {
  WTSPSlider* slider;
  std::vector<int> scrolled;
  SliderRig() {
    slider = surface.Add<WTSPSlider>();
    slider->SetBounds(10, 0, 16, 120);
    slider->SetSliderButton(Bitmap(16, 20, Rgb(0, 0, 200)));  // travel 100
    slider->OnScroll = [this](WTSPSlider&, int p) { scrolled.push_back(p); };
  }
};

TEST(Slider, PositionIsIgnoredWithoutMaxAndClampedWithIt) {
  SliderRig rig;
  rig.slider->SetPosition(30);
  EXPECT_EQ(rig.slider->Position(), 0);
  EXPECT_TRUE(rig.scrolled.empty());
  rig.slider->SetMax(50);
  struct Case {
    int set, position, thumb_top;
  } cases[] = {{-5, 0, 0}, {55, 50, 100}, {25, 25, 50}, {1, 1, 2}, {50, 50, 100}};
  for (const Case& c : cases) {
    rig.slider->SetPosition(c.set);
    EXPECT_EQ(rig.slider->Position(), c.position) << c.set;
    EXPECT_EQ(rig.slider->ThumbTop(), c.thumb_top) << c.set;
  }
  EXPECT_EQ(rig.scrolled, (std::vector<int>{0, 50, 25, 1, 50}));
  rig.slider->SetMax(10);
  EXPECT_EQ(rig.slider->Position(), 10);
}

TEST(Slider, PressOnTheTrackCentresTheThumbAndDraggingFollowsThePointer) {
  SliderRig rig;
  rig.slider->SetMax(200);
  rig.Click(15, 60);  // thumb top 60 - 10 = 50 -> position 100
  EXPECT_EQ(rig.slider->ThumbTop(), 50);
  EXPECT_EQ(rig.slider->Position(), 100);
  rig.Click(15, 2);  // kept inside the track
  EXPECT_EQ(rig.slider->ThumbTop(), 0);
  EXPECT_EQ(rig.slider->Position(), 0);
  rig.Click(15, 119);
  EXPECT_EQ(rig.slider->Position(), 200);

  // Drag the thumb (top 100) by its middle: the offset is kept.
  rig.scrolled.clear();
  rig.Move(15, 110);
  EXPECT_TRUE(rig.slider->OverThumb());
  rig.Down(15, 110);
  EXPECT_TRUE(rig.slider->Dragging());
  EXPECT_TRUE(rig.scrolled.empty());
  rig.surface.MouseMove({15, 40}, kLeftHeld);
  EXPECT_EQ(rig.slider->ThumbTop(), 30);
  EXPECT_EQ(rig.slider->Position(), 60);
  rig.surface.MouseMove({300, -50}, kLeftHeld);  // far outside: still dragging, clamped
  EXPECT_EQ(rig.slider->ThumbTop(), 0);
  rig.surface.MouseMove({300, 500}, kLeftHeld);
  EXPECT_EQ(rig.slider->Position(), 200);
  rig.Up(300, 500);
  EXPECT_FALSE(rig.slider->Dragging());
  EXPECT_EQ(rig.scrolled, (std::vector<int>{60, 0, 200}));
}

TEST(Slider, ThumbShowsTheMouseLookOnlyWhileTheMouseIsOverIt) {
  SliderRig rig;
  rig.slider->SetMax(100);
  Color rest = rig.PixelAt(18, 10);
  rig.Move(18, 10);
  Color over = rig.PixelAt(18, 10);
  EXPECT_NE(rest, over);
  rig.Move(18, 80);  // on the track, off the thumb
  EXPECT_EQ(rig.PixelAt(18, 10), rest);
}

TEST(Slider, TrackNoTallerThanTheThumbDoesNotDivideByZero) {
  Rig rig;
  auto* s = rig.surface.Add<WTSPSlider>();
  s->SetSliderButton(Bitmap(16, 40, kBlack));
  s->SetBounds(0, 0, 16, 30);
  s->SetMax(10);
  s->SetPosition(5);
  rig.Click(5, 20);
  rig.Down(5, 5);
  rig.surface.MouseMove({5, 25}, kLeftHeld);
  rig.Up(5, 25);
  EXPECT_EQ(s->Position(), 0);
}

}  // namespace
}  // namespace quillon::controls
