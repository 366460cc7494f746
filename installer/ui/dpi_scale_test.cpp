#include "installer/ui/dpi_scale.h"

#include <gtest/gtest.h>

#include <cmath>

#include "installer/ui/canvas.h"
#include "installer/ui/fake/manual_timers.h"
#include "installer/ui/surface.h"
#include "installer/ui/text.h"
#include "installer/ui/testing/fixed_text.h"
#include "installer/ui/testing/probe_control.h"

namespace quillon::ui {
namespace {

// Every screen pixel belongs to exactly one logical pixel, the mapping keeps order, and a
// logical pixel maps back to itself (from 96 DPI up), for the usual scales and odd ones, around zero too.
TEST(DpiScale, ScreenPixelsBelongToExactlyOneLogicalPixel) {
  for (int dpi : {72, 96, 120, 144, 168, 192, 240, 288, 97}) {
    DpiScale s = DpiScale::Of(dpi);
    for (int x = -300; x <= 300; ++x) {
      if (dpi >= 96) {
        ASSERT_EQ(s.ToLogical(s.ToScreen(x)), x) << dpi << " at " << x;
      }
      ASSERT_LE(s.ToScreen(x), s.ToScreen(x + 1)) << dpi;
    }
    for (int p = -300; p <= 300; ++p) {
      int x = s.ToLogical(p);
      ASSERT_LE(s.ToScreen(x), p) << dpi << " at " << p;
      ASSERT_GT(s.ToScreen(x + 1), p) << dpi << " at " << p;
    }
  }
  DpiScale s150 = DpiScale::Of(144);
  EXPECT_EQ(s150.ToScreen(Rect{100, 100, 120, 110}), (Rect{150, 150, 180, 165}));
  EXPECT_EQ(s150.ToLogical(Point{150, 150}), (Point{100, 100}));
  EXPECT_EQ(s150.ToScreen(Size{501, 11}), (Size{752, 17}));
  EXPECT_EQ(s150.Covering(Rect{151, 150, 153, 151}), (Rect{100, 100, 102, 101}));
  EXPECT_EQ(s150.LengthToLogical(Size{1920, 1041}), (Size{1280, 694}));
  // Nonsense from the system counts as 96.
  for (int bad : {0, -96, 10, 100000}) EXPECT_TRUE(DpiScale::Of(bad).Identity()) << bad;
}

// Adjacent fills tile the scaled target without a gap or an overlap, frames keep their
// proportions, and the clip follows the origin.
TEST(ScaledCanvas, FillsTileTheTargetWithoutGaps) {
  Bitmap dst(15, 15, kTransparent);
  Canvas canvas(dst, DpiScale::Of(144));
  for (int x = 0; x < 10; ++x) canvas.Fill({x, 0, x + 1, 10}, x % 2 ? Argb(128, 255, 0, 0) : Argb(128, 0, 0, 255));
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 15; ++x) ASSERT_EQ(AlphaOf(dst.At(x, y)), 128) << x << "," << y;
  // Logical 1..2 is screen 2 (1.5 rounds up) to 3.
  EXPECT_EQ(RedOf(dst.At(1, 0)), 0);
  EXPECT_EQ(RedOf(dst.At(2, 0)), 255);
  EXPECT_EQ(RedOf(dst.At(3, 0)), 0);

  Canvas::Saved saved(canvas);
  canvas.Translate(2, 2);
  canvas.IntersectClip({0, 0, 4, 4});
  EXPECT_EQ(canvas.ClipRect(), (Rect{0, 0, 4, 4}));
  canvas.Replace({-5, -5, 50, 50}, kBlack);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 15; ++x)
      ASSERT_EQ(dst.At(x, y) == kBlack, x >= 3 && x < 9 && y >= 3 && y < 9) << x << "," << y;
}

// A picture at 150 % is filtered, not repeated: a hard black/white edge gets a grey between,
// and any part of it drawn under a clip comes out exactly as it does in the whole.
TEST(ScaledCanvas, PicturesAreFilteredAndPartialRepaintsMatchTheWhole) {
  Bitmap picture(8, 8, kWhite);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) picture.Set(x, y, kBlack);
  auto draw = [&](const Rect& clip) {
    Bitmap dst(20, 20, Rgb(0, 255, 0));
    Canvas canvas(dst, DpiScale::Of(144));
    canvas.IntersectClip(clip);
    canvas.Translate(1, 1);
    canvas.Draw(picture, 0, 0);
    canvas.DrawPart(picture, {2, 2, 6, 6}, 8, 8);
    return dst;
  };
  Bitmap whole = draw({0, 0, 20, 20});
  EXPECT_EQ(whole.At(2, 5), kBlack);
  EXPECT_EQ(whole.At(12, 5), kWhite);
  int greys = 0;
  for (int x = 2; x < 14; ++x) {
    Color c = whole.At(x, 5);
    if (c != kBlack && c != kWhite) ++greys;
  }
  EXPECT_GE(greys, 1);
  EXPECT_EQ(whole.At(0, 0), Rgb(0, 255, 0));  // origin 1 maps to screen 2
  EXPECT_EQ(whole.At(2, 2), kBlack);
  // The part's 4 x 4 pixels cover screen 14..20 (logical 9..13), the right half white.
  EXPECT_EQ(whole.At(19, 19), kWhite);
  EXPECT_EQ(whole.At(14, 19), kBlack);

  for (Rect clip : {Rect{0, 0, 5, 5}, Rect{3, 2, 8, 9}, Rect{9, 9, 13, 12}}) {
    Bitmap part = draw(clip);
    Rect screen = DpiScale::Of(144).ToScreen(clip);
    for (int y = screen.top; y < screen.bottom; ++y)
      for (int x = screen.left; x < screen.right; ++x)
        ASSERT_EQ(part.At(x, y), whole.At(x, y)) << x << "," << y;
  }
}

// Text is rendered at the scaled font size (not scaled as a picture) at the mapped position.
class RecordingText : public testing::FixedText {
 public:
  CoverageMask Render(const Font& font, std::string_view text) override {
    sizes.push_back(font.size);
    return FixedText::Render(font, text);
  }
  std::vector<int> sizes;
};

TEST(ScaledCanvas, TextIsRenderedAtTheScaledSize) {
  RecordingText text;
  Bitmap dst(60, 60, kWhite);
  Canvas canvas(dst, DpiScale::Of(144));
  std::vector<Rect> areas;
  canvas.RecordMasksInto(&areas);
  canvas.Translate(2, 0);
  Font font;
  font.size = 12;
  DrawTextLine(canvas, text, font, kBlack, "ab", 2, 4);
  EXPECT_EQ(text.sizes, (std::vector<int>{18}));
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0], Rect::FromSize(6, 6, 14, 14));  // the fixed renderer's mask, placed at 4,4 logical

  text.sizes.clear();
  Canvas plain(dst);
  DrawTextLine(plain, text, font, kBlack, "ab", 0, 0);
  EXPECT_EQ(text.sizes, (std::vector<int>{12}));
}

// Characters 0.6 of the size wide, rounded up per line: at 150 % a size-11 line would come
// out wider than 1.5 times its measured width at the nearest whole size.
class ProportionalText : public RecordingText {
 public:
  int Width(const Font& font, std::string_view line) override {
    return int(std::ceil(double(CharacterCount(line)) * font.size * 0.6));
  }
};

TEST(ScaledCanvas, ScaledTextNeverOutgrowsItsMeasuredWidth) {
  ProportionalText text;
  Bitmap dst(400, 60, kWhite);
  Font font;
  for (int dpi : {120, 144, 168, 192}) {
    const DpiScale scale = DpiScale::Of(dpi);
    Canvas canvas(dst, scale);
    for (int size : {8, 9, 11, 12, 13}) {
      font.size = size;
      for (std::string_view line : {"Quillon 3.30 (c) 2014", "www.halvorn.com", "a"}) {
        text.sizes.clear();
        DrawTextLine(canvas, text, font, kBlack, line, 0, 0);
        ASSERT_EQ(text.sizes.size(), 1u);
        Font drawn = font;
        drawn.size = text.sizes[0];
        EXPECT_LE(text.Width(drawn, line), scale.ToScreen(text.Width(font, line)))
            << dpi << " dpi, size " << size << ": " << line;
        // Never smaller than needed: one size more would not fit or is past the scaled size.
        drawn.size += 1;
        EXPECT_TRUE(drawn.size > scale.ToScreen(size) ||
                    text.Width(drawn, line) > scale.ToScreen(text.Width(font, line)))
            << dpi << " dpi, size " << size << ": " << line;
      }
    }
  }
}

// A surface at 150 % paints its logical client into a target 1.5 times larger, each control at
// its mapped rectangle, the same whether painted whole or in parts.
TEST(ScaledSurface, PaintsTheLogicalLayoutAtTheScale) {
  testing::FixedText text;
  fake::ManualTimers timers;
  Surface surface(&text, &timers);
  surface.SetClientSize({100, 80});
  surface.SetColor(kWhite);
  auto* probe = surface.Add<testing::ProbeControl>(kBlack);
  probe->SetBounds(10, 10, 20, 20);
  std::vector<Rect> invalidated;
  surface.OnInvalidate = [&](const Rect& r) { invalidated.push_back(r); };
  surface.SetScale(DpiScale::Of(144));
  EXPECT_EQ(invalidated.back(), (Rect{0, 0, 100, 80}));  // a new scale repaints everything

  Bitmap whole = surface.RenderAll();
  EXPECT_EQ(whole.size(), (Size{150, 120}));
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 150; ++x)
      ASSERT_EQ(whole.At(x, y) == kBlack, x >= 15 && x < 45 && y >= 15 && y < 45) << x << "," << y;

  Bitmap parts(150, 120, Rgb(1, 2, 3));
  surface.Render(parts, {0, 0, 21, 80});
  surface.Render(parts, {21, 0, 100, 80});
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 150; ++x) ASSERT_EQ(parts.At(x, y), whole.At(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace quillon::ui
