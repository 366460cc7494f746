#include "vantor/caption.h"

#include <gtest/gtest.h>

#include <memory>

#include "gui/draw_queue.h"
#include "gui/testing/fake_game.h"
#include "vantor/testing/fake_game.h"

namespace vantor {
namespace {

TEST(CaptionTest, AlphaFadesInAndOut) {
  const struct {
    std::uint32_t elapsed;
    int alpha;
  } cases[] = {{0, 0},     {1000, 127}, {1999, 254}, {2000, 255}, {7999, 255},
               {8000, 255}, {9000, 127}, {9999, 0},   {10000, -1}, {60000, -1}};
  for (const auto& test : cases) EXPECT_EQ(CaptionAlpha(test.elapsed), test.alpha) << test.elapsed;
}

TEST(CaptionTest, DrawnInTheCornerForTenSecondsFromItsFirstShow) {
  gui::testing::GuiFixture fixture;
  testing::FakeGame game;
  game.screen_height = 600;
  Caption caption;
  caption.Build(game);
  ASSERT_EQ(game.texture_pixels.size(), 256u * 256 * 4);
  game.clock = 70000;
  const struct {
    std::uint32_t at;
    int alpha;  // -1: not drawn
  } frames[] = {{70000, 0}, {73000, 255}, {79999, 0}, {80000, -1}};
  for (const auto& frame : frames) {
    game.clock = frame.at;
    gui::ClearQueue();
    caption.Draw(game);
    ASSERT_EQ(gui::QueuedShapeCount(), frame.alpha < 0 ? 0 : 1) << frame.at;
    if (frame.alpha < 0) continue;
    const gui::QueuedShape& shape = gui::QueuedShapeAt(0);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(shape.texture), caption.texture());
    EXPECT_EQ(shape.vertices[0].color >> 24, static_cast<std::uint32_t>(frame.alpha));
    float top = 1e9f, bottom = -1e9f, right = -1e9f;
    for (int i = 0; i < shape.count; ++i) {
      top = std::min(top, shape.vertices[i].y);
      bottom = std::max(bottom, shape.vertices[i].y);
      right = std::max(right, shape.vertices[i].x);
    }
    EXPECT_EQ(top, 600 - 257);
    EXPECT_EQ(bottom, 600);
    EXPECT_EQ(right, 257);
  }
}

TEST(CaptionTest, ThePicturesShowTextOnAPanelAndTheMaskCoversIt) {
  auto picture = std::make_unique<std::uint8_t[]>(kCaptionSize * kCaptionSize * 3);
  auto mask = std::make_unique<std::uint8_t[]>(kCaptionSize * kCaptionSize * 3);
  DrawCaptionPictures(*reinterpret_cast<std::uint8_t(*)[kCaptionSize * kCaptionSize * 3]>(picture.get()),
                      *reinterpret_cast<std::uint8_t(*)[kCaptionSize * kCaptionSize * 3]>(mask.get()));
  int white_text = 0, covered = 0, uncovered_ink = 0;
  for (int i = 0; i < kCaptionSize * kCaptionSize; ++i) {
    const std::uint8_t* p = &picture[i * 3];
    if (p[0] == 255 && p[1] == 255 && p[2] == 255) ++white_text;
    if (mask[i * 3] != 0) ++covered;
    if (mask[i * 3] == 0 && (p[0] | p[1] | p[2]) != 0) ++uncovered_ink;
  }
  EXPECT_GT(white_text, 200);  // "Quillon" in white
  EXPECT_GT(covered, 10000);
  EXPECT_EQ(uncovered_ink, 0);
  EXPECT_EQ(mask[0], 0);  // the rest of the corner stays see-through
}

}  // namespace
}  // namespace vantor
