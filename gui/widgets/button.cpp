/*
 * Builds a push button that adds itself to its root and, in Process, moves between normal (1),
 * hovered (2) and pressed (3). Process copies state into previous_state before updating it, so
 * OnPressed and Clicked see the change from the last processed frame to this one and hold for one
 * frame only. Render draws a three-slice background, a text coloured by state and a text above.
 */
#include "gui/widgets/button.h"

#include "gui/cursor.h"
#include "gui/game.h"
#include "gui/gui.h"
#include "gui/gui_main.h"
#include "gui/widgets/drawing.h"

namespace {

constexpr float kTextAboveGap = 5.0f;
constexpr GUIColor kWhite{255, 255, 255, 255};

}  // namespace

GUIButton* GUIButton::Create(GUIMain* root, float x, float y, float width, float height) {
  GUIButton* button = new GUIButton();
  button->owner = root;
  button->x = x;
  button->y = y;
  button->state = 1;
  button->previous_state = 1;
  button->width = width;
  button->height = height;
  // Both texts start at 60% of the height, e.g. a height of 40 gives 24.
  button->text_size = height * 0.6f;
  button->text_above_size = height * 0.6f;
  button->normal_color = kWhite;
  button->hovered_color = GUIColor{255, 220, 120, 255};
  button->pressed_color = GUIColor{200, 200, 200, 255};
  button->text_above_color = kWhite;
  if (root != nullptr) root->AddElement(button);
  return button;
}

GUIButton::~GUIButton() {
  text.Set(nullptr, -1);
  text_above.Set(nullptr, -1);
}

// The float argument is ignored.
void GUIButton::SetText(char* new_text, float, int index) { text.Set(new_text, index); }
void GUIButton::SetTextAbove(char* new_text, float, int index) { text_above.Set(new_text, index); }
void GUIButton::SetTextSize(float size) { text_size = size; }
void GUIButton::SetTextAboveSize(float size) { text_above_size = size; }

void GUIButton::SetTextColor(GUIColor* normal, GUIColor* hovered, GUIColor* pressed) {
  if (normal != nullptr) normal_color = *normal;
  if (hovered != nullptr) hovered_color = *hovered;
  if (pressed != nullptr) pressed_color = *pressed;
}

void GUIButton::SetTextAboveColor(GUIColor* color) {
  if (color != nullptr) text_above_color = *color;
}

// State 3 is only entered from 2, so this is true on the frame the press began.
bool GUIButton::OnPressed() { return state == 3 && previous_state == 2; }
bool GUIButton::IsPressed() { return state == 3; }
// The cursor must still be over the button at release; releasing outside goes from 3 to 1 and
// never counts.
bool GUIButton::Clicked() { return state == 2 && previous_state == 3; }

// The whole drawn shape: the middle and both caps, the full height.
bool GUIButton::CursorOver() {
  const gui::Cursor& cursor = gui::TheCursor();
  // Each cap adds height / 2 beyond the middle, so the half-width is width / 2 + height / 2, taken
  // into virtual x; the height is used as it is.
  const float half_width = gui::WidthInVirtualX(width / 2 + height / 2);
  return GUI::AreCoordsInRect(cursor.x, cursor.y, x - half_width, y - height / 2, x + half_width,
                              y + height / 2);
}

void GUIButton::Process() {
  previous_state = state;
  // Skipping input leaves state as it was, and since previous_state was just set equal to it, no
  // edge is reported.
  if (!TakesInput()) return;
  const bool over = CursorOver();
  if (state == 3) {
    if (!gui::CurrentGame().LeftButtonDown()) state = over ? 2 : 1;
  } else if (!over) {
    state = 1;
  } else if (state == 2 && GUI::MouseJustPressed()) {
    state = 3;
  } else {
    state = 2;
  }
}

void GUIButton::Render() {
  if (!render_state) return;
  const float centre_x = gui::ToPixelsX(x);
  const float centre_y = gui::ToPixelsY(y);
  const float half_middle = gui::SizeToPixels(width) / 2;
  const float cap = gui::SizeToPixels(height) / 2;
  const float half_height = gui::SizeToPixels(height) / 2;
  // Inactive buttons draw texture row 0 whatever their state.
  const float row = gui::StateRowTop(active_state ? state : 0);
  gui::DrawThreeSlices(owner->FindTexture("button"), centre_x - half_middle - cap,
                       centre_x - half_middle, centre_x + half_middle,
                       centre_x + half_middle + cap, centre_y - half_height,
                       centre_y + half_height, row, row + 0.25f, alpha);

  const int variant = owner->text_variant;
  // Centred text_above_size / 2 plus the gap above the top edge, e.g. y 100, height 40 and size 20
  // give 100 - 20 - 10 - 5 = 65.
  GUI::TextDraw(text_above.Get(variant), owner, x, y - height / 2 - text_above_size / 2 -
                kTextAboveGap, text_above_size, text_above_color.r, text_above_color.g,
                text_above_color.b, text_above_color.a, TEXT_ALIGN_CENTER);
  const GUIColor& color = state == 3 ? pressed_color : state == 2 ? hovered_color : normal_color;
  // Uses the element's alpha, not the colour's own.
  GUI::TextDraw(text.Get(variant), owner, x, y, text_size, color.r, color.g, color.b, alpha,
                TEXT_ALIGN_CENTER);
}
