/*
 * Creates a slider whose knob moves along a bar between minimum and maximum. Process steps it
 * between normal (1), hovered (2) and dragged (3), and while dragging sets fraction, the knob's
 * place on the bar from 0 to 1, from the cursor and then value from fraction. When bound is set it
 * receives value at the end of every processed frame, so the caller's float follows the slider.
 */
#include "gui/widgets/slider.h"

#include <algorithm>
#include <cstdio>

#include "gui/cursor.h"
#include "gui/game.h"
#include "gui/gui.h"
#include "gui/gui_main.h"
#include "gui/widgets/drawing.h"

namespace {

constexpr float kHitCapShare = 0.39622f;
constexpr float kValueBelow = 25.0f;
constexpr float kLabelAbove = 20.0f;

}  // namespace

GUISlider* GUISlider::Create(GUIMain* root, float x, float y, float width, float height,
                             float minimum, float maximum, float* bound) {
  GUISlider* slider = new GUISlider();
  slider->owner = root;
  slider->x = x;
  slider->y = y;
  slider->state = 1;
  slider->text_size = 0;
  slider->width = width;
  slider->height = height;
  slider->knob_width = 20;
  slider->knob_height = 20;
  slider->minimum = minimum;
  slider->maximum = maximum;
  slider->drag_offset = 0;
  slider->bound = nullptr;
  slider->value_drawer = nullptr;
  // SetValue runs while bound is still null, so the start value is read from *bound, or is the
  // midpoint, without being written back.
  slider->SetValue(bound != nullptr ? *bound : (minimum + maximum) / 2);
  slider->bound = bound;
  if (root != nullptr) root->AddElement(slider);
  return slider;
}

GUISlider::~GUISlider() { label.Set(nullptr, -1); }

void GUISlider::SetText(char* text, int index) { label.Set(text, index); }
void GUISlider::SetTextSize(float size) { text_size = size; }

void GUISlider::SetButtonSize(float new_width, float new_height) {
  knob_width = new_width;
  knob_height = new_height;
}

void GUISlider::SetValue(float v) {
  const float range = maximum - minimum;
  // fraction is clamped but value is kept as given: with minimum 0, maximum 10 and v 15, fraction
  // is 1 and value 15. An empty range puts the knob at the left.
  const float f = range != 0 ? (v - minimum) / range : 0.0f;
  fraction = std::clamp(f, 0.0f, 1.0f);
  value = v;
  if (bound != nullptr) *bound = v;
}

float GUISlider::GetValue() { return value; }

void GUISlider::SetUserAddress(float* new_bound) {
  bound = new_bound;
  if (bound != nullptr) SetValue(*bound);
}

float GUISlider::BarLeft() { return x - gui::WidthInVirtualX(width) / 2; }
float GUISlider::BarRight() { return x + gui::WidthInVirtualX(width) / 2; }
float GUISlider::KnobCentre() { return BarLeft() + fraction * gui::WidthInVirtualX(width); }

bool GUISlider::CursorOnKnob() {
  const gui::Cursor& cursor = gui::TheCursor();
  const float centre = KnobCentre();
  // The hit area reaches knob_width / 2 plus kHitCapShare times knob_height either side of the
  // knob's centre and is knob_height tall.
  const float reach = knob_width / 2 + kHitCapShare * knob_height;
  return GUI::AreCoordsInRect(cursor.x, cursor.y, centre - reach, y - knob_height / 2,
                              centre + reach, y + knob_height / 2);
}

void GUISlider::Process() {
  if (!TakesInput()) return;
  const gui::Cursor& cursor = gui::TheCursor();
  if (state == 1) {
    if (CursorOnKnob()) state = 2;
  } else if (state == 2) {
    if (!CursorOnKnob()) {
      state = 1;
    } else if (GUI::MouseJustPressed()) {
      state = 3;
      // Remembers where on the knob it was grabbed so the knob does not jump under the cursor.
      drag_offset = cursor.x - KnobCentre();
    }
  }
  if (state == 3) {
    if (gui::CurrentGame().LeftButtonDown()) {
      const float left = BarLeft();
      const float right = BarRight();
      // E.g. a bar from 100 to 300, cursor 260 and offset 10 give (250 - 100) / 200 = 0.75; with a
      // range of 0 to 8 the value is 6. Dragging keeps value inside the range.
      fraction = right > left ? std::clamp((cursor.x - drag_offset - left) / (right - left),
                                           0.0f, 1.0f)
                              : 0.0f;
      value = minimum + fraction * (maximum - minimum);
    } else {
      state = CursorOnKnob() ? 2 : 1;
    }
  }
  // Direct writes to *bound by the caller are replaced with value here; SetValue updates both.
  if (bound != nullptr) *bound = value;
}

void GUISlider::Render() {
  if (!render_state) return;
  const float centre_x = gui::ToPixelsX(x);
  const float centre_y = gui::ToPixelsY(y);
  const float bar_half_width = gui::SizeToPixels(width) / 2;
  const float bar_half_height = gui::SizeToPixels(height) / 2;
  gui::DrawTexture(owner->FindTexture("slider_bar"), centre_x - bar_half_width,
                   centre_y - bar_half_height, centre_x + bar_half_width,
                   centre_y + bar_half_height, 0, 0, 1, 1, 255);

  const float knob_x = gui::ToPixelsX(KnobCentre());
  const float half_middle = gui::SizeToPixels(knob_width) / 2;
  const float cap = gui::SizeToPixels(knob_height) / 2;
  const float half_height = gui::SizeToPixels(knob_height) / 2;
  const float row = gui::StateRowTop(active_state ? state : 0);
  gui::DrawThreeSlices(owner->FindTexture("slider"), knob_x - half_middle - cap,
                       knob_x - half_middle, knob_x + half_middle, knob_x + half_middle + cap,
                       centre_y - half_height, centre_y + half_height, row, row + 0.25f, alpha);

  // A value_drawer, when set, is rendered in place of the two-decimal number below the bar.
  if (value_drawer != nullptr) {
    value_drawer->Render();
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    GUI::TextDraw(text, owner, x, y + kValueBelow, text_size, 255, 255, 255, 255,
                  TEXT_ALIGN_CENTER);
  }
  GUI::TextDraw(label.Get(owner->text_variant), owner, x, y - kLabelAbove, text_size, 255, 255,
                255, 255, TEXT_ALIGN_CENTER);
}
