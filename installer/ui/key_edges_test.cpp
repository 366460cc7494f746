#include "installer/ui/key_edges.h"

#include <gtest/gtest.h>

#include "installer/ui/canvas.h"

namespace quillon::ui {
namespace {

// A shape cut by a key and drawn at 150 %: the filter leaves a fringe mixing the key with the
// shape's colour; snapped, every pixel is exactly the key or exactly the shape's colour, and
// pixels away from the edge keep their filtered colour.
TEST(KeyEdges, ScaledShapeEdgesAreCutCleanly) {
  const Color key = Rgb(255, 0, 255), shape = Rgb(40, 50, 60);
  Bitmap logical(10, 6, key);
  for (int y = 0; y < 6; ++y)
    for (int x = 4; x < 10; ++x) logical.Set(x, y, shape);
  const DpiScale scale = DpiScale::Of(144);
  Bitmap screen(15, 9);
  Canvas canvas(screen, scale);
  canvas.Draw(logical, 0, 0);
  auto fringe = [&] {
    int n = 0;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 15; ++x) n += screen.At(x, y) != key && screen.At(x, y) != shape;
    return n;
  };
  ASSERT_GT(fringe(), 0);
  Bitmap unchanged = screen;
  SnapKeyEdges(screen, logical, {0, 0, 3, 6}, scale, key);  // a part: only its pixels change
  EXPECT_EQ(screen.At(6, 0), unchanged.At(6, 0));
  SnapKeyEdges(screen, logical, {0, 0, 10, 6}, scale, key);
  EXPECT_EQ(fringe(), 0);
  EXPECT_EQ(screen.At(5, 4), key);     // logical 3
  EXPECT_EQ(screen.At(6, 4), shape);   // logical 4, beside the key
  EXPECT_EQ(screen.At(14, 8), shape);
}

}  // namespace
}  // namespace quillon::ui
