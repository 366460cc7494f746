/*
 * Creates a check box that keeps its own copy of the label and flips checked when the left button
 * goes down over its square. Render draws the texture that matches checked, with the label placed
 * by text_position.
 */
#include "gui/widgets/check_box.h"

#include <cstring>

#include "gui/cursor.h"
#include "gui/gui.h"
#include "gui/gui_main.h"
#include "gui/widgets/drawing.h"

namespace {

constexpr float kTextGap = 5.0f;
constexpr float kRightTextRaise = 25.0f;

}  // namespace

GUICheckBox* GUICheckBox::Create(GUIMain* root, float x, float y, float size, bool checked,
                                 char* text, float text_size, int text_position) {
  GUICheckBox* box = new GUICheckBox();
  box->owner = root;
  box->x = x;
  box->y = y;
  box->size = size;
  box->checked = checked;
  box->clicked = false;
  // Without text, size and position stay 0 and Render stops after the square.
  box->text = nullptr;
  box->text_size = 0;
  box->text_position = 0;
  if (text != nullptr) {
    const std::size_t length = std::strlen(text);
    box->text = new char[length + 1];
    std::memcpy(box->text, text, length + 1);
    box->text_size = text_size;
    box->text_position = text_position;
  }
  if (root != nullptr) root->AddElement(box);
  return box;
}

GUICheckBox::~GUICheckBox() {
  delete[] text;
  text = nullptr;
}

void GUICheckBox::SetChecked(bool state) { checked = state; }
bool GUICheckBox::GetIsChecked() { return checked; }

void GUICheckBox::Process() {
  if (!TakesInput()) return;
  // clicked is true only for the processed frame in which the toggle happened.
  clicked = false;
  const gui::Cursor& cursor = gui::TheCursor();
  // The toggle happens on the press itself, not the release, within size / 2 of the centre each
  // way.
  if (GUI::MouseJustPressed() &&
      GUI::AreCoordsInRect(cursor.x, cursor.y, x - size / 2, y - size / 2, x + size / 2,
                           y + size / 2)) {
    checked = !checked;
    clicked = true;
  }
}

void GUICheckBox::Render() {
  if (!render_state) return;
  const float centre_x = gui::ToPixelsX(x);
  const float centre_y = gui::ToPixelsY(y);
  const float half = gui::SizeToPixels(size) / 2;
  // The square ignores the element's alpha and is always drawn opaque.
  gui::DrawTexture(owner->FindTexture(checked ? "check_true" : "check_false"), centre_x - half,
                   centre_y - half, centre_x + half, centre_y + half, 0, 0, 1, 1, 255);
  if (text == nullptr) return;
  switch (text_position) {
    case 0:
      GUI::TextDraw(text, owner, x - size / 2 - kTextGap, y, text_size, 255, 255, 255, 255,
                    TEXT_ALIGN_RIGHT);
      break;
    case 1:
      GUI::TextDraw(text, owner, x, y - size / 2 - text_size / 2, text_size, 255, 255, 255, 255,
                    TEXT_ALIGN_CENTER);
      break;
    case 2:
      // Left-aligned just past the right edge and raised 25 units; text_position values other than
      // 0, 1 and 2 draw no text.
      GUI::TextDraw(text, owner, x + size / 2 + kTextGap, y - kRightTextRaise, text_size, 255,
                    255, 255, 255, TEXT_ALIGN_LEFT);
      break;
    default:
      break;
  }
}
