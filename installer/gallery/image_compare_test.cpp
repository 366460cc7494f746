#include "installer/gallery/image_compare.h"

#include <gtest/gtest.h>

namespace quillon::gallery {
namespace {

constexpr ui::Color kGrey = ui::Rgb(100, 100, 100);
constexpr ui::Color kIgnored = ui::kWhite;
constexpr ui::Color kCompared = ui::kBlack;

// A 20 x 10 picture of one colour with `count` pixels of another, from the top-left corner on.
ui::Bitmap Picture(ui::Color fill, int count = 0, ui::Color other = ui::kWhite) {
  ui::Bitmap b(20, 10, fill);
  for (int i = 0; i < count; ++i) b.Set(i % 20, i / 20, other);
  return b;
}

TEST(ImageCompareTest, SameOutsideIgnored) {
  struct Case {
    const char* what;
    ui::Bitmap capture, drawing, ignore;
    bool passed;
    long compared, differing;
  };
  const Case cases[] = {
      {"equal pictures", Picture(kGrey), Picture(kGrey), Picture(kCompared), true, 200, 0},
      {"channels within the tolerance", Picture(kGrey),
       Picture(ui::Rgb(100 + kColorTolerance, 100 - kColorTolerance, 100)), Picture(kCompared),
       true, 200, 0},
      {"one channel just past the tolerance", Picture(kGrey),
       Picture(ui::Rgb(100, 100, 101 + kColorTolerance)), Picture(kCompared), false, 200, 200},
      {"as many differing pixels as allowed", Picture(kGrey),
       Picture(kGrey, kMostDifferingPixels), Picture(kCompared), true, 200, kMostDifferingPixels},
      {"one differing pixel too many", Picture(kGrey), Picture(kGrey, kMostDifferingPixels + 1),
       Picture(kCompared), false, 200, kMostDifferingPixels + 1},
      {"differences only where ignored", Picture(kGrey), Picture(kGrey, 60),
       Picture(kCompared, 60, kIgnored), true, 140, 0},
      {"everything ignored compares nothing", Picture(kGrey), Picture(kGrey), Picture(kIgnored),
       false, 0, 0},
      {"empty pictures compare nothing", ui::Bitmap(), ui::Bitmap(), ui::Bitmap(), false, 0, 0},
      {"sizes differ", Picture(kGrey), ui::Bitmap(20, 11, kGrey), Picture(kCompared), false, 0, 0},
      {"the ignore picture's size differs", Picture(kGrey), Picture(kGrey),
       ui::Bitmap(10, 10, kCompared), false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Comparison result = SameOutsideIgnored(c.capture, c.drawing, c.ignore);
    EXPECT_EQ(result.passed, c.passed) << result.report;
    EXPECT_EQ(result.compared, c.compared);
    EXPECT_EQ(result.differing, c.differing);
    EXPECT_FALSE(result.report.empty());
  }
}

TEST(ImageCompareTest, SameReportsTheFirstDifferingPixel) {
  ui::Bitmap drawing = Picture(kGrey);
  drawing.Set(7, 3, ui::kWhite);
  drawing.Set(2, 5, ui::kWhite);
  const Comparison result = SameOutsideIgnored(Picture(kGrey), drawing, Picture(kCompared));
  EXPECT_EQ(result.first_x, 7);
  EXPECT_EQ(result.first_y, 3);
  EXPECT_EQ(result.report, "2 of 200 compared pixels differ (first at 7,3)");
}

TEST(ImageCompareTest, ChangedInArea) {
  // `after` has its first 30 pixels (the whole first row and ten of the second) changed.
  const ui::Bitmap before = Picture(kGrey), after = Picture(kGrey, 30);
  struct Case {
    const char* what;
    ui::Rect area;
    bool passed;
    long changed;
  };
  const Case cases[] = {
      {"the changed rows", ui::Rect::FromSize(0, 0, 20, 2), true, 30},
      {"just enough changed", ui::Rect::FromSize(0, 0, kFewestChangedPixels, 1), true,
       kFewestChangedPixels},
      {"too few changed", ui::Rect::FromSize(5, 0, 10, 2), false, 15},
      {"an unchanged area", ui::Rect::FromSize(0, 5, 20, 5), false, 0},
      {"past the right edge", ui::Rect::FromSize(10, 0, 11, 2), false, 0},
      {"above the top", ui::Rect::FromSize(0, -1, 20, 3), false, 0},
      {"an empty area", ui::Rect::FromSize(0, 0, 0, 5), false, 0},
      {"a negative size", ui::Rect::FromSize(10, 5, -5, -2), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Comparison result = ChangedInArea(before, after, c.area);
    EXPECT_EQ(result.passed, c.passed) << result.report;
    EXPECT_EQ(result.differing, c.changed);
  }
  EXPECT_FALSE(ChangedInArea(before, ui::Bitmap(10, 10, kGrey), ui::Rect::FromSize(0, 0, 20, 2))
                   .passed)
      << "an area outside the smaller picture";
}

}  // namespace
}  // namespace quillon::gallery
