#include <gtest/gtest.h>

#include <cstdint>

#include "gui/draw_queue.h"
#include "gui/gui.h"
#include "gui/testing/fake_game.h"

namespace gui {
namespace {

using testing::GuiFixture;
using testing::RectOf;
using testing::ShapeRect;
using testing::TakeShapes;

constexpr std::intptr_t kTexture = 0x4000;

void ExpectRect(const ShapeRect& got, const ShapeRect& want) {
  EXPECT_FLOAT_EQ(got.x1, want.x1);
  EXPECT_FLOAT_EQ(got.y1, want.y1);
  EXPECT_FLOAT_EQ(got.x2, want.x2);
  EXPECT_FLOAT_EQ(got.y2, want.y2);
  EXPECT_FLOAT_EQ(got.u1, want.u1);
  EXPECT_FLOAT_EQ(got.v1, want.v1);
  EXPECT_FLOAT_EQ(got.u2, want.u2);
  EXPECT_FLOAT_EQ(got.v2, want.v2);
}

TEST(DrawRectTest, QueuesOneTriangleFanOfFourVertices) {
  GuiFixture fixture;
  GUI::DrawRect(kTexture, 10, 20, 110, 70, 0.25f, 0.5f, 0.75f, 1, 10, 20, 30, 40, 7);
  GUI::DrawRect(1, 2, 3, 4, 50, 60, 70, 80);
  const auto shapes = TakeShapes();
  ASSERT_EQ(shapes.size(), 2u);
  const QueuedShape& s = shapes[0];
  EXPECT_EQ(s.type, 5);
  EXPECT_EQ(s.count, 4);
  EXPECT_EQ(s.vertex_alpha, 1);
  EXPECT_EQ(s.source_blend, 5);
  EXPECT_EQ(s.destination_blend, 6);
  EXPECT_EQ(s.filter, 7);
  EXPECT_EQ(s.texture, reinterpret_cast<void*>(kTexture));
  const float corners[4][4] = {
      {10, 20, 0.25f, 0.5f}, {110, 20, 0.75f, 0.5f}, {110, 70, 0.75f, 1}, {10, 70, 0.25f, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.vertices[i].x, corners[i][0]);
    EXPECT_EQ(s.vertices[i].y, corners[i][1]);
    EXPECT_EQ(s.vertices[i].u, corners[i][2]);
    EXPECT_EQ(s.vertices[i].v, corners[i][3]);
    EXPECT_EQ(s.vertices[i].z, 0.0f);
    EXPECT_EQ(s.vertices[i].rhw, 3.33f);
    EXPECT_EQ(s.vertices[i].color, 0x280A141Eu);
  }
  EXPECT_EQ(shapes[1].texture, nullptr);
  EXPECT_EQ(shapes[1].filter, 2);
  EXPECT_EQ(shapes[1].vertices[0].color, 0x50323C46u);
  EXPECT_EQ(shapes[1].vertices[2].u, 0.0f);
}

// Draw area (100, 100) to (200, 200); each rectangle with texture (0, 0) to (1, 1).
TEST(DrawRectTest, ClipsToTheDrawAreaWithProportionalTextureCoordinates) {
  struct Case {
    const char* what;
    ShapeRect in;
    bool drawn;
    ShapeRect out;
  };
  const Case cases[] = {
      {"inside", {120, 130, 180, 190, 0, 0, 1, 1}, true, {120, 130, 180, 190, 0, 0, 1, 1}},
      {"wholly left", {0, 120, 50, 180, 0, 0, 1, 1}, false, {}},
      {"wholly below", {120, 250, 180, 300, 0, 0, 1, 1}, false, {}},
      {"touching the right edge", {200, 120, 250, 180, 0, 0, 1, 1}, false, {}},
      {"left half outside", {50, 120, 150, 180, 0, 0, 1, 1}, true, {100, 120, 150, 180, 0.5f, 0, 1, 1}},
      {"bottom right corner out", {150, 150, 250, 350, 0, 0, 1, 1}, true,
       {150, 150, 200, 200, 0, 0, 0.5f, 0.25f}},
      {"mirrored texture", {50, 120, 150, 180, 1, 0, 0, 1}, true, {100, 120, 150, 180, 0.5f, 0, 0, 1}},
      // No corner inside, and still over the area: a background bigger than its area.
      {"contains the area", {0, 50, 400, 250, 0, 0, 1, 1}, true,
       {100, 100, 200, 200, 0.25f, 0.25f, 0.5f, 0.75f}},
      {"bar across the area", {0, 140, 400, 160, 0, 0, 1, 1}, true,
       {100, 140, 200, 160, 0.25f, 0, 0.5f, 1}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    GuiFixture fixture;
    GUI::SetDrawArea(100, 100, 200, 200);
    const ShapeRect& r = test.in;
    GUI::DrawRect(kTexture, r.x1, r.y1, r.x2, r.y2, r.u1, r.v1, r.u2, r.v2, 255, 2);
    const auto shapes = TakeShapes();
    ASSERT_EQ(shapes.size(), test.drawn ? 1u : 0u);
    if (test.drawn) ExpectRect(RectOf(shapes[0]), test.out);
  }
}

TEST(DrawRectTest, UntexturedRectanglesAreClippedAndAreaResetStopsClipping) {
  GuiFixture fixture;
  GUI::SetDrawArea(100, 100, 200, 200);
  GUI::DrawRect(0, 0, 1000, 1000, 0, 0, 0, 255);
  GUI::DrawRect(300, 300, 400, 400, 0, 0, 0, 255);
  GUI::ResetDrawArea();
  GUI::DrawRect(300, 300, 400, 400, 0, 0, 0, 255);
  const auto shapes = TakeShapes();
  ASSERT_EQ(shapes.size(), 2u);
  ExpectRect(RectOf(shapes[0]), {100, 100, 200, 200, 0, 0, 0, 0});
  ExpectRect(RectOf(shapes[1]), {300, 300, 400, 400, 0, 0, 0, 0});
}

TEST(DrawQueueTest, TheThousandAndFirstShapeIsDroppedAndTheFirstThousandDrawn) {
  GuiFixture fixture;
  for (int i = 0; i < 1001; ++i) GUI::DrawRect(static_cast<float>(i), 0, 1, 1, 0, 0, 0, 255);
  EXPECT_EQ(QueuedShapeCount(), 1000);
  testing::RecordingDevice device;
  FlushQueue(device);
  ASSERT_EQ(device.record.draws.size(), 1000u);
  EXPECT_EQ(device.record.draws[999].vertices[0].x, 999.0f);
  EXPECT_EQ(QueuedShapeCount(), 0);
  GUI::DrawRect(5, 0, 1, 1, 0, 0, 0, 255);
  EXPECT_EQ(QueuedShapeCount(), 1);
}

TEST(DrawQueueTest, FlushSetsEachShapesRenderStatesThenResetsThem) {
  GuiFixture fixture;
  void* raster = reinterpret_cast<void*>(0xBEEF);
  void* texture_object[1] = {raster};
  GUI::DrawRect(reinterpret_cast<std::intptr_t>(texture_object), 0, 0, 1, 1, 0, 0, 1, 1, 255, 0);
  Draw2DShape(kScratchVertices, 3, 4, 0, 0, 2, 1, 1);
  testing::RecordingDevice device;
  FlushQueue(device);
  using State = testing::FlushRecord::State;
  const std::vector<std::pair<int, std::uintptr_t>> expected = {
      {1, 0xBEEF}, {12, 1}, {10, 5}, {11, 6}, {9, 0}, {1, 0}, {12, 1}, {10, 5}, {11, 6},
      {1, 0},      {12, 0}, {10, 2}, {11, 1}, {9, 2}, {1, 0}, {12, 1}, {10, 5}, {11, 6}};
  ASSERT_EQ(device.record.states.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const State& s = device.record.states[i];
    EXPECT_EQ(std::make_pair(s.state, s.value), expected[i]) << i;
  }
  ASSERT_EQ(device.record.draws.size(), 2u);
  EXPECT_EQ(device.record.draws[0].type, 5);
  EXPECT_EQ(device.record.draws[0].vertices.size(), 4u);
  EXPECT_EQ(device.record.draws[1].type, 4);
  EXPECT_EQ(device.record.draws[1].vertices.size(), 3u);
}

TEST(DrawQueueTest, ShapesCopyTheirVerticesAndKeepToTheirCapacity) {
  GuiFixture fixture;
  GUIVertex own[120] = {};
  SetVertex(reinterpret_cast<std::intptr_t>(own), 1, 1, 2, 3, 4, 0x12, 0x34, 0x56, 0x78, 0.5f,
            0.25f);
  SetVertex(kScratchVertices, 101, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);  // past the scratch array
  EXPECT_EQ(own[0].color, 0x78123456u);
  EXPECT_EQ(own[0].u, 0.5f);
  Draw2DShape(reinterpret_cast<std::intptr_t>(own), 120, 5, 0, 1, 5, 6, 2);
  own[0].x = 99;
  const auto shapes = TakeShapes();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].count, 100);
  EXPECT_EQ(shapes[0].vertices[0].x, 1.0f);
}

}  // namespace
}  // namespace gui
