/*
 * Tests the window, label, slider, check box and button widgets through a fixture that feeds
 * frames of cursor position and left-button state and collects the shapes the widgets queue. Each
 * test creates widgets on the fixture's root and drives them with Frame calls or direct Render
 * calls. It then drains the queue with TakeShapes and checks positions, texture coordinates and
 * colours. The expected numbers follow from a 1024 x 768 screen, where a size of s covers 0.75 s
 * pixels.
 */
#include <gtest/gtest.h>

#include "gui/gui_api.h"
#include "gui/testing/widget_fixture.h"

namespace gui {
namespace {

using testing::RectOf;
using testing::TakeShapes;
using testing::WidgetFixture;

// Keeps only the shapes drawn with the given texture, in queue order, so a check can ignore the
// frame or other widgets drawn in the same call.
std::vector<QueuedShape> WithTexture(const std::vector<QueuedShape>& shapes, void* texture) {
  std::vector<QueuedShape> found;
  for (const QueuedShape& s : shapes) {
    if (s.texture == texture) found.push_back(s);
  }
  return found;
}

// Screen 1024 x 768: virtual x is pixels, virtual y and every size are 3/4 of them in pixels.
TEST(WindowTest, BodyFrameAndCaptionAroundTheBody) {
  WidgetFixture f;
  GUIWindow* window = GUIWindow::Create(f.root, 100, 200, 400, 300);
  window->SetRenderState(true);
  window->SetCaptionText(const_cast<char*>("Menu"), -1);
  window->Render();
  const auto shapes = TakeShapes();
  ASSERT_GE(shapes.size(), 10u);
  // The body at (100, 200) of size 400 x 300 spans x 100 to 100 + 300 and y 150 to 150 + 225 in
  // pixels.
  const auto body = RectOf(shapes[0]);
  EXPECT_EQ(shapes[0].texture, nullptr);
  EXPECT_EQ(shapes[0].vertices[0].color, 0xFF000000u);
  EXPECT_FLOAT_EQ(body.x1, 100);
  EXPECT_FLOAT_EQ(body.y1, 150);
  EXPECT_FLOAT_EQ(body.x2, 400);
  EXPECT_FLOAT_EQ(body.y2, 375);
  const auto up = WithTexture(shapes, f.Texture("window_up_bar"));
  ASSERT_EQ(up.size(), 3u);
  // The top bar starts one frame width, 8 x 0.75 = 6 pixels, left of the body.
  EXPECT_FLOAT_EQ(RectOf(up[0]).x1, 94);
  EXPECT_FLOAT_EQ(RectOf(up[0]).u2, 0.25f);
  EXPECT_FLOAT_EQ(RectOf(up[1]).x2, 400);
  EXPECT_FLOAT_EQ(RectOf(up[2]).x2, 406);
  // The top bar rises one title bar height, 50 x 0.75 = 37.5 pixels, above the body.
  EXPECT_FLOAT_EQ(RectOf(up[2]).y1, 150 - 37.5f);
  const auto sides = WithTexture(shapes, f.Texture("window_side_bar"));
  ASSERT_EQ(sides.size(), 2u);
  // The right bar uses the same half of the texture, mirrored.
  EXPECT_FLOAT_EQ(RectOf(sides[0]).u1, 0);
  EXPECT_FLOAT_EQ(RectOf(sides[0]).u2, 0.5f);
  EXPECT_FLOAT_EQ(RectOf(sides[1]).u1, 0.5f);
  EXPECT_FLOAT_EQ(RectOf(sides[1]).u2, 0);
  const auto down = WithTexture(shapes, f.Texture("window_down_bar"));
  ASSERT_EQ(down.size(), 3u);
  // The bottom bar runs one frame width below the body.
  EXPECT_FLOAT_EQ(RectOf(down[1]).y1, 375);
  EXPECT_FLOAT_EQ(RectOf(down[1]).y2, 381);
  const auto glyphs = WithTexture(shapes, f.root->font->texture);
  ASSERT_EQ(glyphs.size(), 4u);
  // Four glyphs are expected for "Menu", and the caption's centre line sits 25 units above the
  // window's y.
  EXPECT_FLOAT_EQ((RectOf(glyphs[0]).y1 + RectOf(glyphs[0]).y2) / 2, (200 - 25) * 0.75f);
  for (const QueuedShape& s : shapes) {
    if (s.texture != f.root->font->texture) {
      EXPECT_EQ(s.filter, 2);
    }
  }
}

TEST(WindowTest, DraggingTheTitleBarMovesTheWindowAndItsChildren) {
  WidgetFixture f;
  GUIWindow* window = GUIWindow::Create(f.root, 100, 200, 400, 300);
  GUICheckBox* box = GUICheckBox::Create(f.root, 40, 40, 20, false, nullptr, 0, 0);
  window->AddElement(box);
  window->SetRenderState(true);
  box->SetRenderState(true);
  // An unpressed frame comes first, so the next frame counts as a fresh press.
  f.Frame(200, 170, false);
  f.Frame(200, 170, true);  // press on the title bar
  // The press point (200, 170) lies in the title bar, which spans x 92 to 408 and y 150 to 200.
  // This gives a grab offset of (100, -30), so the cursor at (260, 190) moves the window to (160,
  // 220).
  f.Frame(260, 190, true);
  EXPECT_FLOAT_EQ(window->x, 160);
  EXPECT_FLOAT_EQ(window->y, 220);
  f.Frame(260, 190, false);
  // After release, cursor movement no longer moves the window.
  f.Frame(300, 300, false);
  EXPECT_FLOAT_EQ(window->x, 160);
  EXPECT_FALSE(window->dragging);
  EXPECT_FLOAT_EQ(box->x, 40) << "a child keeps its relative position";
  TakeShapes();
  window->Render();
  const auto boxes = WithTexture(TakeShapes(), f.Texture("check_false"));
  ASSERT_EQ(boxes.size(), 1u);
  // The box is drawn at the window's new position plus its offset: x is 160 + 30, and y is (220 +
  // 40) x 0.75 pixels.
  EXPECT_FLOAT_EQ((RectOf(boxes[0]).x1 + RectOf(boxes[0]).x2) / 2, 160 + 40 * 0.75f);
  EXPECT_FLOAT_EQ((RectOf(boxes[0]).y1 + RectOf(boxes[0]).y2) / 2, (220 + 40) * 0.75f);
}

TEST(WindowTest, AClickInTheBodyDoesNotDragButReachesTheChildren) {
  WidgetFixture f;
  GUIWindow* window = GUIWindow::Create(f.root, 100, 200, 400, 300);
  GUICheckBox* box = GUICheckBox::Create(f.root, 40, 40, 20, false, nullptr, 0, 0);
  window->AddElement(box);
  window->SetRenderState(true);
  box->SetRenderState(true);
  // The box's absolute x is the window's 100 plus 40 scaled by 0.75. A y of 240 is below the title
  // bar, inside the body.
  const float box_x = 100 + 40 * 0.75f;
  f.Frame(box_x, 240, false);
  f.Frame(box_x, 240, true);
  // Moving with the button held after a press in the body must not move the window.
  f.Frame(box_x + 50, 300, true);
  EXPECT_FLOAT_EQ(window->x, 100);
  EXPECT_TRUE(box->GetIsChecked());
  EXPECT_TRUE(box->clicked == false) << "clicked lasts one frame";
}

TEST(LabelTest, DrawnAtTopLevelWhateverItsStateButNotInsideAHiddenWindow) {
  WidgetFixture f;
  GUILabel::Create(f.root, 10, 10, const_cast<char*>("top"), 20, nullptr, TEXT_ALIGN_LEFT);
  GUIWindow* window = GUIWindow::Create(f.root, 100, 200, 400, 300);
  GUILabel* inside =
      GUILabel::Create(f.root, 10, 10, const_cast<char*>("in"), 20, nullptr, TEXT_ALIGN_LEFT);
  window->AddElement(inside);
  // The window is still hidden, so the label moved into it is not drawn. The top-level label is
  // drawn even though its render state was never set.
  f.root->Render();
  EXPECT_EQ(TakeShapes().size(), 3u) << "three glyphs of the top-level label only";
  window->SetRenderState(true);
  f.root->Render();
  // Only font glyphs are counted, because the visible window also queues its body and frame.
  EXPECT_EQ(WithTexture(TakeShapes(), f.root->font->texture).size(), 3u + 2u);
}

TEST(LabelTest, TextColourSizeAndAlignment) {
  WidgetFixture f;
  GUIColor red{200, 10, 20, 128};
  GUILabel* label =
      GUILabel::Create(f.root, 500, 400, const_cast<char*>("ab"), 40, &red, TEXT_ALIGN_RIGHT);
  label->Render();
  auto shapes = TakeShapes();
  ASSERT_EQ(shapes.size(), 2u);
  // The colour packs alpha, red, green and blue into one word, so 128, 200, 10 and 20 give
  // 0x80C80A14.
  EXPECT_EQ(shapes[0].vertices[0].color, 0x80C80A14u);
  // 'a' and 'b' are 15 and 16 units of a 24-pixel advance: 23.25 pixels in all.
  EXPECT_FLOAT_EQ(RectOf(shapes[0]).x1, 500 - 23.25f);
  // Changing the text changes the glyph count on the next draw.
  label->SetText(const_cast<char*>("abc"));
  label->Render();
  EXPECT_EQ(TakeShapes().size(), 3u);
}

TEST(SliderTest, BoundFloatOutOfRangeShowsItsValueUntilDragged) {
  WidgetFixture f;
  float bound = 3.0f;
  GUISlider* slider = GUISlider::Create(f.root, 500, 500, 200, 10, 0.01f, 0.1f, &bound);
  slider->SetRenderState(true);
  // A bound value outside 0.01 to 0.1 is reported unchanged, while the fraction is clamped to 1.
  EXPECT_FLOAT_EQ(slider->GetValue(), 3.0f);
  EXPECT_FLOAT_EQ(slider->fraction, 1.0f);
  // The knob sits at the bar's right end: 500 + 100 x 0.75.
  const float knob_x = 575;
  // Hovering the knob sets state 2 without writing the bound value.
  f.Frame(knob_x, 500, false);
  EXPECT_EQ(slider->state, 2);
  EXPECT_FLOAT_EQ(bound, 3.0f);
  f.Frame(knob_x, 500, true);
  EXPECT_EQ(slider->state, 3);
  // Moving 75 pixels left covers half of the bar's 150-pixel width (200 x 0.75). That gives
  // fraction 0.5 and value 0.01 + 0.5 x 0.09 = 0.055. The drag continues even though the cursor is
  // 20 units below the bar.
  f.Frame(knob_x - 75, 520, true);
  EXPECT_EQ(slider->state, 3);
  EXPECT_NEAR(slider->fraction, 0.5f, 1e-5);
  EXPECT_NEAR(slider->GetValue(), 0.055f, 1e-6);
  EXPECT_NEAR(bound, 0.055f, 1e-6);
  // Releasing away from the slider returns it to state 1.
  f.Frame(0, 0, false);
  EXPECT_EQ(slider->state, 1);
}

TEST(SliderTest, ValueSettersAndDrawing) {
  WidgetFixture f;
  float bound = 0;
  GUISlider* slider = GUISlider::Create(f.root, 500, 500, 200, 10, 0, 10, nullptr);
  // Without a bound address, the value starts midway between 0 and 10.
  EXPECT_FLOAT_EQ(slider->GetValue(), 5);
  slider->SetUserAddress(&bound);
  // Once bound, the value is read from the bound variable.
  EXPECT_FLOAT_EQ(slider->GetValue(), 0);
  // A value below the minimum clamps the fraction at 0 but is still written through unclamped.
  slider->SetValue(-4);
  EXPECT_FLOAT_EQ(slider->fraction, 0);
  EXPECT_FLOAT_EQ(bound, -4);
  slider->SetText(const_cast<char*>("Speed"), -1);
  slider->SetTextSize(20);
  slider->SetButtonSize(30, 20);
  slider->SetRenderState(true);
  slider->SetActiveState(false);
  slider->Render();
  const auto shapes = TakeShapes();
  ASSERT_EQ(WithTexture(shapes, f.Texture("slider_bar")).size(), 1u);
  const auto knob = WithTexture(shapes, f.Texture("slider"));
  ASSERT_EQ(knob.size(), 3u);
  // An inactive slider draws its knob from the texture's top row.
  EXPECT_FLOAT_EQ(RectOf(knob[0]).v1, 0) << "inactive row";
  // At fraction 0 the knob is centred on the bar's left end, 500 - 75. Its middle slice starts
  // half the 22.5-pixel button width further left.
  EXPECT_FLOAT_EQ(RectOf(knob[1]).x1, 500 - 75 - 11.25f);
  EXPECT_FLOAT_EQ(RectOf(knob[0]).x1, 500 - 75 - 11.25f - 7.5f);
  // "-4.00" and "Speed".
  EXPECT_EQ(WithTexture(shapes, f.root->font->texture).size(), 10u);
}

TEST(CheckBoxTest, AClickInsideTogglesAndTextSitsWhereItsPositionSays) {
  WidgetFixture f;
  GUICheckBox* box =
      GUICheckBox::Create(f.root, 300, 300, 40, false, const_cast<char*>("x"), 20, 2);
  box->SetRenderState(true);
  // The size-40 box is 30 pixels wide and centred on (300, 300), so 310 falls inside it and 330
  // outside.
  f.Frame(310, 310, false);
  f.Frame(310, 310, true);
  EXPECT_TRUE(box->GetIsChecked());
  // clicked is set only on the frame of the press, and holding the button clears it.
  EXPECT_TRUE(box->clicked);
  f.Frame(310, 310, true);
  EXPECT_FALSE(box->clicked);
  f.Frame(330, 310, false);
  f.Frame(330, 310, true);  // outside
  EXPECT_TRUE(box->GetIsChecked());
  TakeShapes();
  box->Render();
  const auto shapes = TakeShapes();
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].texture, f.Texture("check_true"));
  // The box's left edge is its centre minus half of 30 pixels.
  EXPECT_FLOAT_EQ(RectOf(shapes[0]).x1, 300 - 15);
  // Text position 2: 25 units above the centre line, right of the box.
  EXPECT_FLOAT_EQ((RectOf(shapes[1]).y1 + RectOf(shapes[1]).y2) / 2, (300 - 25) * 0.75f);
  EXPECT_FLOAT_EQ(RectOf(shapes[1]).x1, 325);
}

TEST(ButtonTest, HoverPressAndClickFollowTheCursor) {
  WidgetFixture f;
  GUIButton* button = GUIButton::Create(f.root, 500, 500, 100, 40);
  button->SetRenderState(true);
  f.Frame(100, 100, false);
  // The state is 1 away from the button and 2 while hovered.
  EXPECT_EQ(button->state, 1);
  f.Frame(500, 500, false);
  EXPECT_EQ(button->state, 2);
  f.Frame(500, 500, true);
  // OnPressed is true only on the frame of the press, while IsPressed stays true for as long as
  // the button is held.
  EXPECT_TRUE(button->OnPressed());
  EXPECT_TRUE(button->IsPressed());
  f.Frame(510, 505, true);
  EXPECT_FALSE(button->OnPressed());
  EXPECT_TRUE(button->IsPressed());
  f.Frame(510, 505, false);
  // Releasing over the button gives one click, reported for one frame only.
  EXPECT_TRUE(button->Clicked());
  f.Frame(510, 505, false);
  EXPECT_FALSE(button->Clicked());
  // Pressed, then dragged off and released: no click.
  f.Frame(500, 500, true);
  f.Frame(900, 900, true);
  f.Frame(900, 900, false);
  EXPECT_FALSE(button->Clicked());
  // Releasing off the button gives no click and leaves it in state 1.
  EXPECT_EQ(button->state, 1);
}

TEST(ButtonTest, DrawsThreeSlicesOfItsStateRowAndTheTextInTheStatesColour) {
  WidgetFixture f;
  GUIButton* button = GUIButton::Create(f.root, 500, 500, 100, 40);
  GUIColor hovered{1, 2, 3, 255};
  button->SetText(const_cast<char*>("Go"), 0, -1);
  button->SetTextAbove(const_cast<char*>("Top"), 0, 0);
  button->SetTextColor(nullptr, &hovered, nullptr);
  button->alpha = 200;
  button->SetRenderState(true);
  f.Frame(500, 500, false);
  const auto shapes = TakeShapes();
  const auto slices = WithTexture(shapes, f.Texture("button"));
  ASSERT_EQ(slices.size(), 3u);
  // The hovered state uses the second row of the button texture.
  EXPECT_FLOAT_EQ(RectOf(slices[1]).v1, 0.5f);
  // The middle slice covers the 100-unit width, which is 75 pixels.
  EXPECT_FLOAT_EQ(RectOf(slices[1]).x2 - RectOf(slices[1]).x1, 75);
  EXPECT_FLOAT_EQ(RectOf(slices[0]).x2 - RectOf(slices[0]).x1, 15);
  // The button's alpha goes into the top byte of each slice's colour.
  EXPECT_EQ(slices[0].vertices[0].color >> 24, 200u);
  const auto glyphs = WithTexture(shapes, f.root->font->texture);
  ASSERT_EQ(glyphs.size(), 5u);
  // Five glyphs are expected for "Go" and "Top". The hovered text colour keeps its red, green and
  // blue and takes the button's alpha of 200, which is 0xC8.
  EXPECT_EQ(glyphs[4].vertices[0].color, 0xC8010203u);
}

TEST(WidgetTest, InactiveOrHiddenWidgetsTakeNoInput) {
  WidgetFixture f;
  GUICheckBox* hidden = GUICheckBox::Create(f.root, 300, 300, 40, false, nullptr, 0, 0);
  GUICheckBox* inactive = GUICheckBox::Create(f.root, 300, 300, 40, false, nullptr, 0, 0);
  inactive->SetRenderState(true);
  inactive->SetActiveState(false);
  f.Frame(300, 300, false);
  f.Frame(300, 300, true);
  // A widget never made visible and a visible but inactive one both ignore a press inside them.
  EXPECT_FALSE(hidden->GetIsChecked());
  EXPECT_FALSE(inactive->GetIsChecked());
}

TEST(WidgetTest, AMissingTextureIsDrawnUntextured) {
  testing::GuiFixture f;
  // The texture dictionary file does not exist, so every texture lookup gives null.
  GUIMain* root = GUIMain::Create(const_cast<char*>("none.txd"), const_cast<char*>("none"),
                                  nullptr);
  GUICheckBox* box = GUICheckBox::Create(root, 300, 300, 40, false, nullptr, 0, 0);
  box->SetRenderState(true);
  box->Render();
  const auto shapes = TakeShapes();
  ASSERT_EQ(shapes.size(), 1u);
  // The check box is still drawn, as one untextured shape.
  EXPECT_EQ(shapes[0].texture, nullptr);
}

}  // namespace
}  // namespace gui
