#include <gtest/gtest.h>

#include "installer/controls/progress_bar.h"
#include "installer/controls/progress_png.h"
#include "installer/controls/testing/rig.h"

namespace quillon::controls {
namespace {

using namespace ui;
using testing::Rig;

TEST(ProgressPng, FillRunsBetweenTheMarginsAndPositionStopsAtMax) {
  Rig rig;
  auto* bar = rig.surface.Add<WTSPProgressPng>();
  bar->SetBounds(0, 0, 200, 20);
  bar->SetLeftRightMargin(7);
  bar->SetTopBottomMargin(3);
  bar->SetProgressImage(Bitmap(5, 10, Rgb(0, 200, 0)));
  bar->SetMax(100);
  struct Case {
    int set, position, right;
  } cases[] = {{0, 0, 0}, {50, 50, 7 + 93}, {100, 100, 193}, {150, 100, 193}, {1, 1, 7 + 1}};
  for (const Case& c : cases) {
    bar->SetPosition(c.set);
    EXPECT_EQ(bar->Position(), c.position);
    EXPECT_EQ(bar->FillRect().right, c.right) << c.set;
  }
  bar->SetPosition(100);
  EXPECT_EQ(bar->FillRect(), (Rect{7, 3, 193, 13}));
  EXPECT_EQ(bar->FillRect().Width(), 200 - 2 * 7);
  Bitmap shot = rig.surface.RenderAll();
  EXPECT_EQ(shot.At(6, 5), kWhite);
  EXPECT_EQ(shot.At(7, 5), Rgb(0, 200, 0));
  EXPECT_EQ(shot.At(192, 12), Rgb(0, 200, 0));
  EXPECT_EQ(shot.At(193, 5), kWhite);
  EXPECT_EQ(shot.At(100, 13), kWhite);
  bar->SetMax(0);
  EXPECT_TRUE(bar->FillRect().Empty());
  rig.surface.RenderAll();
}

TEST(ProgressPng, StylesPlaceDecorationAndCaps) {
  for (TDrawStyle style : {TDrawStyle::dsStretch, TDrawStyle::dsCopy, TDrawStyle::dsMove}) {
    Rig rig;
    auto* bar = rig.surface.Add<WTSPProgressPng>();
    bar->SetBounds(0, 0, 100, 10);
    bar->SetBackgroundImage(Bitmap(100, 10, Rgb(9, 9, 9)));
    bar->SetProgressImage(Bitmap(10, 10, Rgb(0, 200, 0)));
    bar->SetDecorImage(Bitmap(2, 10, Rgb(200, 0, 0)));
    bar->SetLeftImage(Bitmap(1, 10, Rgb(1, 1, 1)));
    bar->SetRightImage(Bitmap(1, 10, Rgb(2, 2, 2)));
    bar->SetDrawStyle(style);
    bar->SetPosition(50);
    Bitmap shot = rig.surface.RenderAll();
    EXPECT_EQ(shot.At(0, 5), Rgb(1, 1, 1));
    EXPECT_EQ(shot.At(99, 5), Rgb(2, 2, 2));
    EXPECT_EQ(shot.At(20, 5), Rgb(0, 200, 0)) << int(style);
    EXPECT_EQ(shot.At(49, 5), style == TDrawStyle::dsMove ? Rgb(0, 200, 0) : Rgb(200, 0, 0));
    EXPECT_EQ(shot.At(70, 5), Rgb(9, 9, 9));
  }
}

TEST(ProgressBar, HorizontalFillAndMovedEnds) {
  Rig rig;
  auto* bar = rig.surface.Add<WTSPProgressBar>();
  bar->SetBounds(0, 0, 110, 20);
  bar->SetLeftRightMargin(10);
  bar->SetTopBottomMargin(4);
  bar->SetMax(100);
  bar->SetPosition(100);
  EXPECT_EQ(bar->FillRect(), (Rect{5, 4, 95, 16}));
  bar->SetPosition(250);
  EXPECT_EQ(bar->Position(), 100);
  bar->SetDrawStyle(TDrawStyle::dsMove);
  EXPECT_EQ(bar->FillRect(), (Rect{11, 4, 89, 16}));
  bar->SetDrawOrientation(TProgressDrawOrientation::pdoVertical);
  bar->SetDrawStyle(TDrawStyle::dsStretch);
  bar->SetPosition(50);
  EXPECT_EQ(bar->FillRect(), (Rect{10, 18 - 8, 100, 18}));
}

TEST(ProgressBar, AnimatedFillStepsThroughTheGifFrames) {
  Rig rig;
  auto* bar = rig.surface.Add<WTSPProgressBar>();
  bar->SetBounds(0, 0, 100, 10);
  // Frames of 40 ms and 0 ms (a missing delay plays at 100 ms).
  Picture gif;
  gif.AddFrame(Bitmap(4, 4, Rgb(1, 0, 0)), 40);
  gif.AddFrame(Bitmap(4, 4, Rgb(2, 0, 0)), 0);
  bar->SetProgressImage(gif);
  bar->SetPosition(100);
  EXPECT_EQ(rig.PixelAt(50, 5), Rgb(1, 0, 0));
  rig.timers.Advance(40);
  EXPECT_EQ(bar->CurrentFrame(), 1u);
  EXPECT_EQ(rig.PixelAt(50, 5), Rgb(2, 0, 0));
  rig.timers.Advance(99);
  EXPECT_EQ(bar->CurrentFrame(), 1u);
  rig.timers.Advance(1);
  EXPECT_EQ(bar->CurrentFrame(), 0u);
}

}  // namespace
}  // namespace quillon::controls
