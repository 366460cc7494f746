#include <gtest/gtest.h>

#include "installer/controls/image_button.h"
#include "installer/controls/label_button.h"
#include "installer/controls/stech_button.h"
#include "installer/controls/testing/rig.h"

namespace quillon::controls {
namespace {

using namespace ui;
using testing::FrameColour;
using testing::Rig;
using testing::Strip;

TEST(ImageButton, StripGivesQuarterWidthAndFramesFollowTheMouse) {
  Rig rig;
  auto* b = rig.surface.Add<WTSPImageButton>();
  EXPECT_EQ(b->BoundsRect(), (Rect{0, 0, 30, 30}));
  b->SetLeft(10);
  b->SetSkinEnable(true);
  b->SetSkinImage(Strip(34, 32, 4));
  EXPECT_EQ(b->Width(), 34);
  EXPECT_EQ(b->Height(), 32);

  struct Step {
    const char* what;
    std::function<void()> act;
    int frame;
  } steps[] = {
      {"rest", [] {}, 0},
      {"enter", [&] { rig.Move(20, 5); }, 1},
      {"press", [&] { rig.Down(20, 5); }, 2},
      {"release over it", [&] { rig.Up(20, 5); }, 1},
      {"a later repaint keeps the look", [&] { rig.surface.RenderAll(); }, 1},
      {"press again and leave", [&] { rig.Down(20, 5); rig.Move(200, 200); }, 0},
      {"release outside", [&] { rig.Up(200, 200); }, 0},
      {"disabled", [&] { b->SetEnabled(false); }, 3},
      {"disabled under the mouse", [&] { rig.Move(20, 5); }, 3},
  };
  for (auto& s : steps) {
    s.act();
    EXPECT_EQ(b->Frame(), s.frame) << s.what;
    EXPECT_EQ(rig.PixelAt(20, 5), FrameColour(s.frame)) << s.what;
  }
}

TEST(ImageButton, BitmapsWithoutStripAndOutlineWithoutPictures) {
  Rig rig;
  auto* b = rig.surface.Add<WTSPImageButton>();
  EXPECT_EQ(rig.PixelAt(0, 0), kBlack);  // no picture: an outline
  EXPECT_EQ(rig.PixelAt(5, 5), kWhite);
  b->SetVisible(false);
  b->SetBitmapDisable(Bitmap(12, 8, Rgb(1, 1, 1)));
  EXPECT_TRUE(b->Visible());
  EXPECT_EQ(b->BoundsRect(), (Rect{0, 0, 12, 8}));
  b->SetBitmapMove(Bitmap(12, 8, Rgb(2, 2, 2)));
  rig.Move(3, 3);
  EXPECT_EQ(rig.PixelAt(3, 3), Rgb(2, 2, 2));
  rig.Down(3, 3);  // no pressed bitmap: the normal one
  EXPECT_EQ(rig.PixelAt(3, 3), Rgb(1, 1, 1));
}

TEST(ImageButton, AlphaLaysTheFormOverTheButton) {
  Rig rig;
  rig.surface.SetColor(Rgb(0, 0, 200));
  auto* b = rig.surface.Add<WTSPImageButton>();
  b->SetBitmapDisable(Bitmap(4, 4, Rgb(200, 0, 0)));
  b->SetAlpha(true);
  b->SetAlphaBlendValue(128);
  Color c = rig.PixelAt(1, 1);
  EXPECT_NEAR(RedOf(c), 100, 2);
  EXPECT_NEAR(BlueOf(c), 100, 2);
}

TEST(ImageButton, CaptionIsCentredAndClipped) {
  Rig rig;
  auto* b = rig.surface.Add<WTSPImageButton>();
  b->SetBitmapDisable(Bitmap(40, 20, kWhite));
  b->SetCaption("abc");  // 21 x 14: x 9..29, y 3..16
  std::vector<Rect> text;
  rig.surface.RenderAll(&text);
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0], (Rect{9, 3, 30, 17}));
  b->SetCaption("a very long caption");
  text.clear();
  rig.surface.RenderAll(&text);
  EXPECT_EQ(text[0], (Rect{0, 3, 40, 17}));
}

TEST(StechButton, AutoSizeKeepsTheEdgeItsAlignmentNames) {
  struct Case {
    TAligmentPosition align;
    int left_after;
  } cases[] = {
      // 100 wide at x 100; the longer caption makes it 7 * 20 + 16 = 156.
      {TAligmentPosition::apCenter, 72},
      {TAligmentPosition::apLeft, 44},  // keeps the right edge at 200
      {TAligmentPosition::apRight, 100},
  };
  for (const Case& c : cases) {
    Rig rig;
    auto* b = rig.surface.Add<WTSPStechButton>();
    b->SetBounds(100, 10, 100, 20);
    b->SetTextMargin(16);
    b->SetAlignPosition(c.align);
    b->SetCaption("abcdefghijkl");  // 84 + 16 = 100
    b->SetAutoSize(true);
    EXPECT_EQ(b->BoundsRect(), (Rect{100, 10, 200, 30}));
    b->SetCaption("abcdefghijklmnopqrst");
    EXPECT_EQ(b->Width(), 156);
    EXPECT_EQ(b->Left(), c.left_after) << int(c.align);
  }
}

TEST(StechButton, GrowsSymmetricallyAroundItsCentre) {
  Rig rig;
  auto* b = rig.surface.Add<WTSPStechButton>();
  b->SetAutoSize(true);
  b->SetTextMargin(20);
  b->SetCaption("ab");
  b->SetLeft(200);
  int centre = b->Left() * 2 + b->Width();
  for (const char* caption : {"abcd", "abcdefgh", "abcdefghijklmnop"}) {
    b->SetCaption(caption);
    EXPECT_EQ(b->Left() * 2 + b->Width(), centre) << caption;
  }
}

TEST(StechButton, PartsStretchAndMouseLookOnlyWhenNotPressed) {
  Rig rig;
  auto* b = rig.surface.Add<WTSPStechButton>();
  b->SetLeftPartButton(Bitmap(5, 10, Rgb(1, 0, 0)));
  b->SetCenterPartButton(Bitmap(3, 10, Rgb(2, 0, 0)));
  b->SetRightPartButton(Bitmap(6, 10, Rgb(3, 0, 0)));
  b->SetCenterPartButtonMouse(Bitmap(3, 10, Rgb(4, 0, 0)));
  b->SetWidth(50);
  EXPECT_EQ(b->Height(), 10);
  Bitmap shot = rig.surface.RenderAll();
  EXPECT_EQ(shot.At(4, 5), Rgb(1, 0, 0));
  EXPECT_EQ(shot.At(5, 5), Rgb(2, 0, 0));
  EXPECT_EQ(shot.At(43, 5), Rgb(2, 0, 0));
  EXPECT_EQ(shot.At(44, 5), Rgb(3, 0, 0));
  rig.Move(20, 5);
  EXPECT_EQ(rig.PixelAt(20, 5), Rgb(4, 0, 0));
  rig.Down(20, 5);
  EXPECT_EQ(rig.PixelAt(20, 5), Rgb(2, 0, 0));
  rig.Up(20, 5);
  EXPECT_EQ(rig.PixelAt(20, 5), Rgb(4, 0, 0));
  rig.Move(300, 300);
  b->SetEnabled(false);
  rig.Move(20, 5);
  EXPECT_FALSE(b->MouseOver());
}

TEST(StechButton, CaptionPlacementAndNearControl) {
  Rig rig;
  auto* b = rig.surface.Add<WTSPStechButton>();
  auto* near = rig.surface.Add<WTSPImageButton>();
  b->SetCenterPartButton(Bitmap(3, 30, kWhite));
  b->SetBounds(100, 50, 80, 30);
  b->SetRightMargin(5);
  b->SetTopMarginText(2);
  b->SetCaption("abc");  // 21 wide, 14 high
  std::vector<Rect> text;
  rig.surface.RenderAll(&text);
  EXPECT_EQ(text.at(0), (Rect{100 + 80 - 5 - 21, 50 + 8 + 2, 100 + 80 - 5, 50 + 8 + 2 + 14}));
  b->SetRightPartButton(Bitmap(4, 30, kWhite));
  text.clear();
  rig.surface.RenderAll(&text);
  EXPECT_EQ(text.at(0).left, 100 + (80 - 21) / 2);

  b->SetNearControl(near);
  EXPECT_EQ(near->BoundsRect(), (Rect{180, 50, 210, 80}));
  b->SetNearMovedControl(TNearMoved::nmLeft);
  EXPECT_EQ(near->BoundsRect(), (Rect{70, 50, 100, 80}));
  b->SetLeft(120);
  EXPECT_EQ(near->Left(), 90);
}

TEST(LabelButton, ItemIndexWraps) {
  Rig rig;
  auto* b = rig.surface.Add<WTSPLabelButton>();
  b->SetCaptionList({"a", "b", "c"});
  struct Case {
    int set, got;
  } cases[] = {{0, 0}, {2, 2}, {3, 0}, {7, 0}, {-1, 2}, {-5, 2}, {1, 1}};
  for (const Case& c : cases) {
    b->SetItemIndex(c.set);
    EXPECT_EQ(b->ItemIndex(), c.got) << c.set;
  }
}

TEST(LabelButton, TypingAnimationErasesThenRevealsOneCharacterPerTick) {
  Rig rig;
  auto* b = rig.surface.Add<WTSPLabelButton>();
  b->SetCaptionList({"ab", "xyz"});
  EXPECT_EQ(b->ShownText(), "ab");
  int clicks_seen_index = -1;
  b->OnClick = [&](Control&) { clicks_seen_index = b->ItemIndex(); };
  b->SetBounds(0, 0, 100, 20);
  rig.Click(5, 5);
  EXPECT_EQ(clicks_seen_index, 1);  // the index moves before OnClick
  std::vector<std::string> shown;
  while (b->Animating()) {
    rig.timers.Advance(10);
    shown.push_back(b->ShownText());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "   ", "x  ", "xy ", "xyz"}));
  EXPECT_EQ(rig.timers.now(), 50);

  b->SetCaptionList({"ab", "дом"});
  b->SetItemIndex(0);
  shown.clear();
  while (b->Animating()) {
    rig.timers.Advance(10);
    shown.push_back(b->ShownText());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"до", "д", "  ", "a ", "ab"}));
}

TEST(LabelButton, EmptyListAndColoursUnderTheMouse) {
  Rig rig;
  auto* b = rig.surface.Add<WTSPLabelButton>();
  rig.Click(5, 5);  // nothing to step through
  EXPECT_EQ(b->ItemIndex(), -1);
  rig.Move(300, 300);
  b->SetCaptionList({"abc"});
  b->SetFontColorNormal(Rgb(0, 0, 1));
  b->SetFontColorMouse(Rgb(0, 0, 2));
  b->SetLeftSkinButton(Bitmap(6, 10, Rgb(5, 0, 0)));
  b->SetLeftSkinButtonMouse(Bitmap(6, 10, Rgb(6, 0, 0)));
  b->SetAlignPosition(TAligmentPosition::apLeft);
  b->SetTextMargin(3);
  Bitmap shot = rig.surface.RenderAll();
  EXPECT_EQ(shot.At(0, 12), Rgb(5, 0, 0));
  EXPECT_EQ(shot.At(9, 12), Rgb(0, 0, 1));  // text starts after the skin and the margin
  EXPECT_EQ(shot.At(8, 12), kWhite);
  rig.Move(50, 12);
  shot = rig.surface.RenderAll();
  EXPECT_EQ(shot.At(0, 12), Rgb(6, 0, 0));
  EXPECT_EQ(shot.At(9, 12), Rgb(0, 0, 2));
}

}  // namespace
}  // namespace quillon::controls
