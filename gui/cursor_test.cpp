#include "gui/cursor.h"

#include <gtest/gtest.h>

#include "gui/gui.h"
#include "gui/gui_main.h"
#include "gui/testing/fake_game.h"

namespace gui {
namespace {

using testing::GuiFixture;
using testing::RectOf;
using testing::TakeShapes;

TEST(CursorTest, ActiveWhileMoreRootsShowItThanHid) {
  GuiFixture fixture;
  GUIMain* root = GUIMain::Create(nullptr, nullptr, nullptr);
  root->SetMouseState(true);
  root->SetMouseState(true);
  root->SetMouseState(false);
  EXPECT_TRUE(TheCursor().Active());
  EXPECT_FALSE(root->mouse_shown);
  root->SetMouseState(false);
  EXPECT_FALSE(TheCursor().Active());
}

// Mouse scale 0.0025: a delta of 8 moves 10 units; y grows downwards against the game's delta.
TEST(CursorTest, MovesByTheGamesDeltasAndStaysOnScreen) {
  GuiFixture fixture;
  GUIMain* root = GUIMain::Create(nullptr, nullptr, nullptr);
  fixture.game.NextFrame(false, 8, 8);
  GUI::Process();
  EXPECT_EQ(TheCursor().x, 512);  // not moved while inactive
  root->SetMouseState(true);
  fixture.game.NextFrame(false, 8, 8);
  GUI::Process();
  EXPECT_FLOAT_EQ(TheCursor().x, 522);
  EXPECT_FLOAT_EQ(TheCursor().y, 502);
  EXPECT_FLOAT_EQ(TheCursor().previous_x, 512);
  fixture.game.NextFrame(false, -1000, -1000);
  GUI::Process();
  EXPECT_EQ(TheCursor().x, 0);
  EXPECT_EQ(TheCursor().y, 1024);
  fixture.game.NextFrame(false, 1000, 1000);
  GUI::Process();
  EXPECT_EQ(TheCursor().x, 1024);
  EXPECT_EQ(TheCursor().y, 0);
}

TEST(CursorTest, DrawnForEachRootThatShowsItWithItsMouseTexture) {
  GuiFixture fixture;
  fixture.game.AddDictionaryFile("C:\\game\\menu.txd", {"mouse"});
  GUIMain* shown = GUIMain::Create(const_cast<char*>("menu.txd"), const_cast<char*>("menu"),
                                   nullptr);
  GUIMain::Create(nullptr, nullptr, nullptr);
  shown->SetMouseState(true);
  GUI::Render();
  const auto shapes = TakeShapes();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].texture, fixture.game.Texture("menu", "mouse"));
  EXPECT_EQ(shapes[0].filter, 1);
  const auto r = RectOf(shapes[0]);
  EXPECT_FLOAT_EQ(r.x1, 512);
  EXPECT_FLOAT_EQ(r.y1, 384);
  EXPECT_FLOAT_EQ(r.x2 - r.x1, 22.5f);
  EXPECT_FLOAT_EQ(r.y2 - r.y1, 22.5f);
  EXPECT_EQ(r.u2, 1.0f);
  EXPECT_EQ(shapes[0].vertices[0].color, 0xFFFFFFFFu);
}

TEST(CursorTest, WhileActiveTheGameDoesNotSeeTheMouse) {
  GuiFixture fixture;
  GUIMain* root = GUIMain::Create(nullptr, nullptr, nullptr);
  fixture.game.NextFrame(false, 3, 4);
  GUI::Render();
  EXPECT_EQ(fixture.game.delta_x, 3);
  EXPECT_TRUE(fixture.game.mouse_call_writes.empty()) << "the game's code is left alone";
  root->SetMouseState(true);
  GUI::Render();
  GUI::Render();
  EXPECT_EQ(fixture.game.delta_x, 0);
  EXPECT_EQ(fixture.game.delta_y, 0);
  EXPECT_EQ(fixture.game.mouse_call_writes, std::vector<bool>{true});
  root->SetMouseState(false);
  fixture.game.NextFrame(false, 3, 4);
  GUI::Render();
  EXPECT_EQ(fixture.game.delta_x, 3);
  EXPECT_EQ(fixture.game.mouse_call_writes, (std::vector<bool>{true, false}));
}

TEST(CursorTest, MouseJustPressedIsDownNowAndUpBefore) {
  GuiFixture fixture;
  const bool cases[4][3] = {
      {false, true, true}, {true, true, false}, {false, false, false}, {true, false, false}};
  for (const auto& c : cases) {
    fixture.game.previous_left_down = c[0];
    fixture.game.left_down = c[1];
    EXPECT_EQ(GUI::MouseJustPressed(), c[2]);
  }
  EXPECT_TRUE(GUI::AreCoordsInRect(10, 10, 10, 10, 20, 20));
  EXPECT_FALSE(GUI::AreCoordsInRect(20, 15, 10, 10, 20, 20));
  EXPECT_FALSE(GUI::AreCoordsInRect(15, 20, 10, 10, 20, 20));
}

}  // namespace
}  // namespace gui
