#include <gtest/gtest.h>

#include <string>

#include "gui/gui_api.h"
#include "gui/testing/widget_fixture.h"

namespace gui {
namespace {

using testing::RectOf;
using testing::TakeShapes;
using testing::WidgetFixture;

std::string Text(GUIList* list, int column, int row) {
  const char* text = list->GetRowText(column, row);
  return text != nullptr ? text : "(none)";
}

TEST(ListTest, RowsAreAddedRemovedAndReset) {
  WidgetFixture f;
  GUIList* list = GUIList::Create(f.root, 500, 500, 300, 40, 3);
  EXPECT_EQ(list->AddRow(const_cast<char*>("x"), 0), -1) << "no grid yet";
  list->SetGrid(65536, 65536);
  EXPECT_EQ(list->AddRow(const_cast<char*>("x"), 0), -1) << "a grid too large is none";
  EXPECT_FALSE(list->RemoveRow(0));
  list->SetGrid(2, 3);
  EXPECT_EQ(list->AddRow(const_cast<char*>("a"), 0), 0);
  EXPECT_EQ(list->AddRow(const_cast<char*>("b"), 1), 1);
  EXPECT_EQ(list->AddRow(const_cast<char*>("c"), 0), 2);
  EXPECT_EQ(list->AddRow(const_cast<char*>("d"), 0), -1) << "every row filled";
  EXPECT_EQ(list->AddRow(const_cast<char*>("e"), 2), -1) << "no such column";
  EXPECT_EQ(Text(list, 1, 1), "b");
  EXPECT_EQ(Text(list, 0, 1), "(none)");
  EXPECT_EQ(Text(list, 5, 0), "(none)");

  EXPECT_TRUE(list->RemoveRow(0));
  EXPECT_EQ(list->filled, 2);
  EXPECT_EQ(Text(list, 1, 0), "b");
  EXPECT_EQ(Text(list, 0, 1), "c");
  EXPECT_EQ(Text(list, 0, 2), "(none)");
  EXPECT_FALSE(list->RemoveRow(2));
  EXPECT_TRUE(list->RemoveRow(1));
  EXPECT_EQ(list->AddRow(const_cast<char*>("f"), 1), 1);
  list->Reset();
  EXPECT_EQ(list->filled, 0);
  EXPECT_EQ(Text(list, 1, 0), "(none)");
}

class ScrollingListTest : public ::testing::Test {
 protected:
  ScrollingListTest() {
    // Centre (500, 500), 400 wide, rows of 40, 3 shown: the body spans y 440..560.
    list_ = GUIList::Create(f_.root, 500, 500, 400, 40, 3);
    list_->SetRenderState(true);
    list_->SetGrid(1, 10);
    for (int i = 0; i < 6; ++i) {
      list_->AddRow(const_cast<char*>(std::to_string(i).c_str()), 0);
    }
  }
  // The scroll buttons sit at the right end of the body: x 650 - 30 .. 650.
  void ClickDown() {
    f_.Frame(640, 550, false);
    f_.Frame(640, 550, true);
  }
  WidgetFixture f_;
  GUIList* list_;
};

TEST_F(ScrollingListTest, ScrollButtonsMoveTheShownRowsAndStopAtTheEnds) {
  ClickDown();
  EXPECT_EQ(list_->GetScroll(), 1);
  f_.Frame(640, 550, false);
  for (int i = 0; i < 5; ++i) ClickDown();
  EXPECT_EQ(list_->GetScroll(), 3) << "the last three rows are shown";
  f_.Frame(640, 445, false);
  f_.Frame(640, 445, true);
  EXPECT_EQ(list_->GetScroll(), 2);
  list_->RemoveRow(5);
  list_->RemoveRow(4);
  EXPECT_EQ(list_->GetScroll(), 1) << "removal keeps the window on filled rows";
}

TEST_F(ScrollingListTest, AHeldButtonRepeatsByTheGameClock) {
  ClickDown();
  f_.game.clock += 300;
  f_.Frame(640, 550, true);
  EXPECT_EQ(list_->GetScroll(), 1);
  f_.game.clock += 100;
  f_.Frame(640, 550, true);
  EXPECT_EQ(list_->GetScroll(), 2);
  f_.game.clock += 100;
  f_.Frame(640, 550, true);
  EXPECT_EQ(list_->GetScroll(), 3);
}

TEST_F(ScrollingListTest, DrawsFrameScrollBarAndTheShownCellsInsideTheBody) {
  list_->SetScroll(2);
  TakeShapes();
  list_->Render();
  const auto shapes = TakeShapes();
  ASSERT_FALSE(shapes.empty());
  const auto body = RectOf(shapes[0]);
  EXPECT_FLOAT_EQ(body.x1, 500 - 150);
  EXPECT_FLOAT_EQ(body.y1, 330);
  EXPECT_FLOAT_EQ(body.y2, 420);
  int corners = 0, borders = 0, buttons = 0, scrollers = 0, glyphs = 0;
  for (const QueuedShape& s : shapes) {
    corners += s.texture == f_.Texture("list_corners");
    borders += s.texture == f_.Texture("list_horisontal_borders") ||
               s.texture == f_.Texture("list_vertical_borders");
    buttons += s.texture == f_.Texture("scroll_buttons");
    scrollers += s.texture == f_.Texture("scroller");
    if (s.texture == f_.root->font->texture) {
      ++glyphs;
      const auto r = RectOf(s);
      EXPECT_GE(r.y1, 330);
      EXPECT_LE(r.y2, 420);
      EXPECT_LE(r.x2, 650 - 30);
    }
  }
  EXPECT_EQ(corners, 4);
  EXPECT_EQ(borders, 4);
  EXPECT_EQ(buttons, 2);
  EXPECT_EQ(scrollers, 1);
  EXPECT_EQ(glyphs, 3) << "rows 2, 3 and 4";
  EXPECT_FALSE(GUI::Instance->clipping) << "the draw area is given back";
}

}  // namespace
}  // namespace gui
