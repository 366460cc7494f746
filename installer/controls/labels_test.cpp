#include <gtest/gtest.h>

#include "installer/controls/sp_label.h"
#include "installer/controls/testing/rig.h"

namespace quillon::controls {
namespace {

using namespace ui;
using testing::Rig;

TEST(SPLabel, ScrollsByLinesWithinItsWrappedText) {
  Rig rig;
  auto* label = rig.surface.Add<WTSPLabel>();
  label->SetBounds(0, 0, 35, 60);  // 5 characters a line, 4 lines of 14 pixels (and a bit)
  label->SetWordWrap(true);
  label->SetCaption("l0 l1 l2 l3 l4 l5 l6 l7 l8 l9");  // "l0 l1" ...: 5 lines
  EXPECT_EQ(label->LineCount(), 5);
  EXPECT_EQ(label->ScrollRange(), 5 - 60 / 14);
  label->SetCaption("aaaaa bbbbb ccccc ddddd eeeee fffff ggggg hhhhh iiiii jjjjj");
  EXPECT_EQ(label->LineCount(), 10);
  EXPECT_EQ(label->ScrollRange(), 6);

  struct Step {
    int set, first;
  } steps[] = {{3, 3}, {9, 9}, {10, 9}, {-1, 9}, {0, 0}};
  for (const Step& s : steps) {
    label->SetScrollPosition(s.set);
    EXPECT_EQ(label->FirstLine(), s.first) << s.set;
  }
  label->SetScrollPosition(2);
  std::vector<Rect> text;
  rig.surface.RenderAll(&text);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.front(), (Rect{0, 0, 35, 14}));  // line 2 at the top
  // Lines 2..5 fit whole; line 6 would be cut in half at the label's bottom and is left out.
  EXPECT_EQ(text.size(), 4u);
  EXPECT_LE(text.back().bottom, 60);

  // A short text cannot scroll; a wider label wraps again.
  label->SetCaption("short");
  EXPECT_EQ(label->ScrollRange(), 0);
  label->SetCaption("aaaaa bbbbb ccccc");
  label->SetWidth(200);
  EXPECT_EQ(label->LineCount(), 1);
}

TEST(SPLabel, AutoSizeAlignmentAndAcceleratorCharacter) {
  Rig rig;
  auto* label = rig.surface.Add<TSPLabel>();
  label->SetAutoSize(true);
  label->SetCaption("&Save && go");
  EXPECT_EQ(label->WrappedLines(), (std::vector<std::string>{"Save & go"}));
  EXPECT_EQ(label->BoundsRect(), (Rect{0, 0, 63, 14}));
  label->SetShowAccelChar(false);
  EXPECT_EQ(label->WrappedLines(), (std::vector<std::string>{"&Save && go"}));

  label->SetAutoSize(false);
  label->SetShowAccelChar(true);
  label->SetBounds(0, 0, 100, 40);
  label->SetAlignment(HAlign::kRight);
  label->SetLayout(TTextLayout::tlBottom);
  std::vector<Rect> text;
  rig.surface.RenderAll(&text);
  EXPECT_EQ(text.at(0), (Rect{37, 26, 100, 40}));
}

TEST(SPLabel, EllipsisShortensLinesWiderThanTheLabel) {
  Rig rig;
  auto* label = rig.surface.Add<TSPLabel>();
  label->SetBounds(0, 0, 49, 14);  // 7 characters
  label->SetEllipsisPosition(TEllipsisPosition::epEndEllipsis);
  label->SetCaption("abcdefghij");
  std::vector<Rect> text;
  rig.surface.RenderAll(&text);
  EXPECT_EQ(text.at(0).Width(), 49);  // "abcd..."
}

TEST(LabelColor, ColourFollowsTheMouse) {
  Rig rig;
  auto* label = rig.surface.Add<WTSPLabelColor>();
  label->SetBounds(0, 0, 100, 14);
  label->SetFontColor(Rgb(0, 0, 1));
  label->SetFontColorMouse(Rgb(0, 0, 2));
  label->SetCaption("link");
  EXPECT_EQ(label->GetFont().color, Rgb(0, 0, 1));
  rig.Move(3, 3);
  EXPECT_EQ(rig.PixelAt(3, 3), Rgb(0, 0, 2));
  rig.Move(300, 300);
  EXPECT_EQ(rig.PixelAt(3, 3), Rgb(0, 0, 1));
}

}  // namespace
}  // namespace quillon::controls
