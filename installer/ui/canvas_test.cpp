/*
 * Unit tests for Canvas, for the free helpers Resample, ResampleRegion and CornerRadiusOf, and for
 * a few Bitmap edits. Each test builds small bitmaps of known colours, draws through a Canvas or
 * calls a helper directly, and reads single pixels back with At. Compositing results allow a
 * tolerance of 1 on alpha and 2 on each colour channel, because blending rounds. Geometry,
 * clipping and flat colours are compared exactly.
 */
#include "installer/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "installer/ui/testing/rounded_box.h"

namespace quillon::ui {
namespace {

using testing::RoundedBox;

// Worked cases: Argb(128,0,0,0) over white keeps about 255 * (1 - 128/255) = 127 per channel. Red
// 200 over blue 200 at constant alpha 128 gives about 100 of each. A translucent source over a
// transparent destination keeps its own alpha and its straight colour.
TEST(Canvas, BlendsSourceOverWithConstantAlpha) {
  struct Case {
    Color dst, src;
    int alpha;
    Color expected;
  } cases[] = {
      {kWhite, kBlack, 255, kBlack},
      {kWhite, kBlack, 0, kWhite},
      {kWhite, Argb(128, 0, 0, 0), 255, Rgb(127, 127, 127)},
      {Rgb(0, 0, 200), Rgb(200, 0, 0), 128, Rgb(100, 0, 100)},
      {kTransparent, Argb(128, 255, 0, 0), 255, Argb(128, 255, 0, 0)},
      {kTransparent, kTransparent, 255, kTransparent},
  };
  for (const Case& c : cases) {
    Bitmap dst(1, 1, c.dst);
    Bitmap src(1, 1, c.src);
    Canvas canvas(dst);
    canvas.Draw(src, 0, 0, c.alpha);
    Color got = dst.At(0, 0);
    EXPECT_NEAR(AlphaOf(got), AlphaOf(c.expected), 1) << std::hex << c.src << " over " << c.dst;
    EXPECT_NEAR(RedOf(got), RedOf(c.expected), 2);
    EXPECT_NEAR(GreenOf(got), GreenOf(c.expected), 2);
    EXPECT_NEAR(BlueOf(got), BlueOf(c.expected), 2);
  }
}

// Every operation covers more than the clip, so the clip alone bounds the result. StretchDraw runs
// last, and a flat red source resamples to exact red, so the 2x2 inside must be red and every
// other pixel must still be white.
TEST(Canvas, ClipAndOriginLimitEveryOperation) {
  Bitmap dst(6, 6, kWhite);
  Canvas canvas(dst);
  canvas.Translate(2, 2);
  canvas.IntersectClip({0, 0, 2, 2});  // target pixels 2..3
  canvas.Fill({-10, -10, 10, 10}, kBlack);
  Bitmap src(5, 5, Rgb(255, 0, 0));
  canvas.Draw(src, -1, -1);
  canvas.StretchDraw(src, {-3, -3, 9, 9});
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      bool inside = x >= 2 && x < 4 && y >= 2 && y < 4;
      EXPECT_EQ(dst.At(x, y), inside ? Rgb(255, 0, 0) : kWhite) << x << "," << y;
    }
}

// After the scope ends, a fill at local (0,0) must land on target (0,0) rather than (3,3).
// ClipRect must again cover the whole 4x4 target at the default scale.
TEST(Canvas, SavedStateRestoresOriginAndClip) {
  Bitmap dst(4, 4, kWhite);
  Canvas canvas(dst);
  {
    Canvas::Saved saved(canvas);
    canvas.Translate(3, 3);
    canvas.IntersectClip({0, 0, 1, 1});
  }
  canvas.Fill({0, 0, 1, 1}, kBlack);
  EXPECT_EQ(dst.At(0, 0), kBlack);
  EXPECT_EQ(canvas.ClipRect(), (Rect{0, 0, 4, 4}));
}

// Rects are left, top, right, bottom with the right and bottom edges excluded. Drawing at x = -6
// places strip pixels 6..7 (frame 3) on the two target pixels. Part {2,0,4,1} takes strip pixels
// 2..3, which is frame 1.
TEST(Canvas, DrawPartTakesOnlyTheRequestedFrame) {
  // A strip of four 2x1 frames coloured 0, 1, 2, 3.
  Bitmap strip(8, 1);
  Color colours[] = {Rgb(10, 0, 0), Rgb(20, 0, 0), Rgb(30, 0, 0), Rgb(40, 0, 0)};
  for (int x = 0; x < 8; ++x) strip.Set(x, 0, colours[x / 2]);
  Bitmap dst(2, 1, kWhite);
  Canvas canvas(dst);
  canvas.IntersectClip({0, 0, 2, 1});
  canvas.Draw(strip, -2 * 3, 0);  // frame 3 by moving the strip left
  EXPECT_EQ(dst.At(0, 0), colours[3]);
  EXPECT_EQ(dst.At(1, 0), colours[3]);
  canvas.DrawPart(strip, {2, 0, 4, 1}, 0, 0);
  EXPECT_EQ(dst.At(1, 0), colours[1]);
}

TEST(Canvas, StretchIsSmoothAndKeepsFlatColours) {
  // Enlarging black|white interpolates between them; flat areas stay exact.
  Bitmap src(2, 1);
  src.Set(0, 0, kBlack);
  src.Set(1, 0, kWhite);
  Bitmap big = Resample(src, 8, 2);
  EXPECT_EQ(big.At(0, 0), kBlack);
  EXPECT_EQ(big.At(7, 1), kWhite);
  int mid = RedOf(big.At(4, 0));
  EXPECT_GT(mid, 60);
  EXPECT_LT(mid, 200);
  // Enlarging a black|white edge must change brightness monotonically from left to right, with no
  // ringing below or above the neighbours.
  for (int x = 1; x < 8; ++x) EXPECT_GE(RedOf(big.At(x, 0)), RedOf(big.At(x - 1, 0)));

  // Shrinking a checkerboard by 4 averages it to grey; a flat picture stays flat.
  Bitmap board(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) board.Set(x, y, (x + y) % 2 ? kWhite : kBlack);
  // Each output pixel averages a 4x4 block that is half white, so its red is near 128.
  Bitmap small = Resample(board, 2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_NEAR(RedOf(small.At(x, y)), 128, 20);
  // Uneven ratios (7 to 3 and 5 to 11) must still give exact colours, so the filter weights have
  // to sum to exactly one.
  Bitmap flat = Resample(Bitmap(7, 5, Rgb(1, 2, 3)), 3, 11);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(flat.At(x, y), Rgb(1, 2, 3));
}

TEST(Canvas, StretchComputesOnlyTheVisiblePartAndAgreesWithTheWhole) {
  Bitmap src(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) src.Set(x, y, Rgb(x * 30, y * 50, (x * y) % 256));
  Bitmap whole = Resample(src, 40, 23);
  // Region {11,6,29,20} is 18x14 pixels, and each of its pixels must equal the whole scaling at
  // offset (11,6).
  Bitmap part = ResampleRegion(src, 40, 23, {11, 6, 29, 20});
  ASSERT_EQ(part.size(), (Size{18, 14}));
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 18; ++x) EXPECT_EQ(part.At(x, y), whole.At(x + 11, y + 6)) << x << "," << y;
  // A destination far larger than memory would allow: only the clip is computed.
  Bitmap dst(8, 8, kWhite);
  Canvas canvas(dst);
  // The destination spans 4,000,000 x 2,000,000 logical pixels. The test only passes if just the
  // 8x8 part inside the clip is resampled, and the centre pixel shows source colour.
  canvas.StretchDraw(src, {-2000000, -1000000, 2000000, 1000000});
  EXPECT_NE(dst.At(4, 4), kWhite);
}

TEST(Canvas, StretchOfTranslucentPixelsKeepsTheirColour) {
  // Premultiplied filtering: a transparent neighbour does not darken the edge.
  Bitmap src(2, 1);
  src.Set(0, 0, Rgb(255, 0, 0));
  src.Set(1, 0, kTransparent);
  Bitmap big = Resample(src, 6, 1);
  for (int x = 0; x < 6; ++x) {
    Color c = big.At(x, 0);
    // Pixels that are nearly transparent are skipped, because their colour carries little weight.
    // A visible pixel with red below 240 would mean the black of kTransparent was mixed in.
    if (AlphaOf(c) > 16) {
      EXPECT_GE(RedOf(c), 240) << x;
    }
  }
}

TEST(Canvas, FrameAndMaskAndReplace) {
  Bitmap dst(7, 7, kWhite);
  Canvas canvas(dst);
  // A pen of 2 on a 7x7 rectangle blackens pixels 0..1 and 5..6 on each side, leaving pixel 2
  // white.
  canvas.Frame({0, 0, 7, 7}, kBlack, 2);
  EXPECT_EQ(dst.At(1, 1), kBlack);
  EXPECT_EQ(dst.At(2, 2), kWhite);
  CoverageMask mask{2, 1, {255, 0}};
  std::vector<Rect> areas;
  canvas.RecordMasksInto(&areas);
  canvas.DrawMask(mask, 2, 2, Rgb(0, 255, 0));
  EXPECT_EQ(dst.At(2, 2), Rgb(0, 255, 0));
  EXPECT_EQ(dst.At(3, 2), kWhite);
  ASSERT_EQ(areas.size(), 1u);
  // The recorded area is the mask's whole rectangle, including the pixel with zero coverage.
  EXPECT_EQ(areas[0], (Rect{2, 2, 4, 3}));
  // Compositing kTransparent would change nothing, so alpha 0 at (4,4) proves that Replace writes
  // the pixel directly.
  canvas.Replace({4, 4, 5, 5}, kTransparent);
  EXPECT_EQ(dst.At(4, 4), kTransparent);
  EXPECT_EQ(dst.At(5, 5), kBlack);
}

TEST(Canvas, CornerRadiusIsReadFromThePicture) {
  for (const int radius : {0, 2, 3, 5, 8, 12, 16}) {
    for (const float inset : {0.0f, 0.5f, 2.0f}) {
      SCOPED_TRACE(::testing::Message() << radius << " inset " << inset);
      EXPECT_NEAR(CornerRadiusOf(RoundedBox(40, 40, float(radius), inset)), radius, 1);
    }
  }
  // The left 12 columns keep the whole top-left corner, so the estimate is exact here.
  EXPECT_EQ(CornerRadiusOf(RoundedBox(28, 36, 8, 0.5f).Crop({0, 0, 12, 36})), 8);  // a button's left part
  EXPECT_EQ(CornerRadiusOf(Bitmap(12, 36)), 0);  // nothing opaque: no shape to follow
  EXPECT_EQ(CornerRadiusOf(Bitmap()), 0);
}

// The rounded outline: square edges as Frame draws them, the corner itself left clear and the
// arc drawn inside it, at 100 % and at 150 %.
TEST(Canvas, RoundFrameFollowsTheCorners) {
  // The test runs at 100 % (96) and 150 % (144); every logical coordinate is mapped with ToScreen
  // before a pixel is read.
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    const DpiScale scale{dpi};
    Bitmap rounded(scale.ToScreen(40), scale.ToScreen(30), kWhite);
    Canvas(rounded, scale).RoundFrame({5, 5, 35, 25}, 6, kBlack);
    Bitmap square(rounded.width(), rounded.height(), kWhite);
    Canvas(square, scale).Frame({5, 5, 35, 25}, kBlack);
    const int mid_x = scale.ToScreen(20), top = scale.ToScreen(5), left = scale.ToScreen(5);
    EXPECT_EQ(rounded.At(mid_x, top), square.At(mid_x, top));
    EXPECT_EQ(rounded.At(left, scale.ToScreen(15)), kBlack);
    // The corner pixel itself stays clear at the top-left. The next check tests the same at the
    // bottom-right, where (34, 24) is the last pixel inside the excluded right and bottom edges.
    EXPECT_EQ(rounded.At(left, top), kWhite);
    EXPECT_EQ(rounded.At(scale.ToScreen(34) , scale.ToScreen(24)), kWhite);
    // On the diagonal the arc passes 6 * (1 - 1/sqrt 2), about 1.8 pixels, in from the corner.
    const int arc = left + scale.ToScreen(2);
    EXPECT_LT(RedOf(rounded.At(arc, arc)), 160);
    // Four pixels in along the diagonal lies inside the arc, so it stays white.
    EXPECT_EQ(rounded.At(left + scale.ToScreen(4), left + scale.ToScreen(4)), kWhite);
  }
  Bitmap plain(20, 20, kWhite);
  Canvas(plain).RoundFrame({2, 2, 18, 18}, 0, kBlack);
  EXPECT_EQ(plain.At(2, 2), kBlack);  // no rounding: Frame's square corners
}

TEST(Bitmap, KeyOutCropAndScaleAlpha) {
  Bitmap b(3, 1, Rgb(255, 0, 255));
  b.Set(1, 0, Rgb(1, 2, 3));
  b.KeyOut(Rgb(255, 0, 255));
  EXPECT_EQ(b.At(0, 0), kTransparent);
  EXPECT_EQ(b.At(1, 0), Rgb(1, 2, 3));
  // A crop rectangle that reaches past the bitmap is cut to its size: from x = 1 only 2x1 pixels
  // remain.
  Bitmap c = b.Crop({1, 0, 9, 9});
  EXPECT_EQ(c.size(), (Size{2, 1}));
  c.ScaleAlpha(128);
  EXPECT_EQ(AlphaOf(c.At(0, 0)), 128);
  // Colours are straight alpha, so scaling alpha leaves the blue channel at about 3.
  EXPECT_NEAR(BlueOf(c.At(0, 0)), 3, 1);
}

}  // namespace
}  // namespace quillon::ui
