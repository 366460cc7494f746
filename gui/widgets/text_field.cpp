/*
 * Creates a one-line input box over a fixed buffer of max_length characters plus a terminator.
 * Focus comes on the frame the left button is released inside the box and goes on a release
 * outside. While focused, Process feeds input into the buffer by mode: any character, characters
 * from ReadDigitOrPeriod with one period at most, or those plus minus signs. last_character makes
 * a held key count once, and backspace_latched does the same for backspace.
 */
#include "gui/widgets/text_field.h"

#include <cstdio>
#include <cstring>

#include "gui/cursor.h"
#include "gui/game.h"
#include "gui/gui.h"
#include "gui/gui_main.h"
#include "gui/keyboard.h"
#include "gui/widgets/drawing.h"

namespace {

constexpr int kModeText = 1;
constexpr int kModeDecimal = 2;
constexpr int kModeInteger = 3;

}  // namespace

GUITextField* GUITextField::Create(GUIMain* root, float x, float y, float width, float height,
                                   char* text, int max_length, int mode) {
  GUITextField* field = new GUITextField();
  field->owner = root;
  field->x = x;
  field->y = y;
  field->width = width;
  field->height = height;
  // A negative maximum becomes 0, giving a field that takes no characters; the () zero-fills the
  // buffer.
  field->max_length = max_length > 0 ? max_length : 0;
  field->buffer = new char[field->max_length + 1]();
  field->mode = mode;
  field->backspace_latched = false;
  field->last_character = 0;
  field->focused = false;
  field->SetText(text);
  if (root != nullptr) root->AddElement(field);
  return field;
}

GUITextField::~GUITextField() {
  delete[] buffer;
  buffer = nullptr;
}

int GUITextField::Length() const { return static_cast<int>(std::strlen(buffer)); }

void GUITextField::AddSymbol(char symbol) {
  const int length = Length();
  // Nothing is added when the buffer is full or the character is 0.
  if (symbol == 0 || length >= max_length) return;
  buffer[length] = symbol;
  buffer[length + 1] = '\0';
}

void GUITextField::RemoveSymbol() {
  const int length = Length();
  if (length > 0) buffer[length - 1] = '\0';
}

char* GUITextField::GetText() { return buffer; }

char* GUITextField::GetText(char* out) {
  // out must have room for Length() + 1 bytes.
  if (out != nullptr) std::memcpy(out, buffer, Length() + 1);
  return out;
}

// Cut to the maximum length: the buffer holds no more.
void GUITextField::SetText(char* text) {
  buffer[0] = '\0';
  if (text == nullptr) return;
  // snprintf writes at most max_length characters and the terminator, e.g. "hello" with a maximum
  // of 3 keeps "hel".
  std::snprintf(buffer, max_length + 1, "%s", text);
}

float GUITextField::GetFloat() {
  float value = 0;
  // Leaves 0 when no number can be read at the start; characters after it are ignored.
  std::sscanf(buffer, "%f", &value);
  return value;
}

int GUITextField::GetInt() {
  int value = 0;
  std::sscanf(buffer, "%d", &value);
  return value;
}

void GUITextField::SetFloat(float value) {
  char text[64];
  // %g can give exponent form, e.g. 1234567 becomes 1.23457e+06, which SetText may then cut.
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  SetText(text);
}

void GUITextField::SetInt(int value) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", value);
  SetText(text);
}

bool GUITextField::IsEmpty() { return buffer[0] == '\0'; }
void GUITextField::SetFocus(bool focus) { focused = focus; }

void GUITextField::ProcessBackspace() {
  if (!gui::KeyDown(gui::kKeyBackspace)) {
    backspace_latched = false;
    return;
  }
  // One deletion per press: holding backspace removes nothing more until it is released.
  if (backspace_latched) return;
  RemoveSymbol();
  backspace_latched = true;
}

// A held key gives its character once: it must be released (or another key pressed) before
// the same character is taken again.
void GUITextField::ProcessTextInput() {
  const char c = gui::ReadTextCharacter();
  // Backspace is only looked at in frames with no character, and such a frame also lets the last
  // character be typed again.
  if (c == 0) {
    last_character = 0;
    ProcessBackspace();
    return;
  }
  if (c != last_character) {
    AddSymbol(c);
    last_character = c;
  }
}

void GUITextField::ProcessIntInput() {
  const char digit = gui::ReadDigitOrPeriod();
  if (digit != 0) {
    if (digit != last_character) {
      AddSymbol(digit);
      last_character = digit;
    }
    return;
  }
  ProcessBackspace();
  // A minus is appended at the end of the text, once per hold of the key.
  if (gui::KeyDown(gui::kKeyMinus) || gui::KeyDown(gui::kKeyPadMinus)) {
    if (last_character != '-') {
      AddSymbol('-');
      last_character = '-';
    }
    return;
  }
  last_character = 0;
}

void GUITextField::ProcessDecimalInput() {
  ProcessBackspace();
  const char c = gui::ReadDigitOrPeriod();
  if (c == 0) {
    last_character = 0;
    return;
  }
  if (c == last_character) return;
  // The character is remembered even when rejected below, so holding it does not retry.
  last_character = c;
  if (Length() >= max_length) return;
  if (c == '.' && std::strchr(buffer, '.') != nullptr) return;
  AddSymbol(c);
}

void GUITextField::Process() {
  if (!TakesInput()) return;
  gui::Game& game = gui::CurrentGame();
  // Focus changes only on the release frame: left button up now and down the frame before.
  if (!game.LeftButtonDown() && game.PreviousLeftButtonDown()) {
    const gui::Cursor& cursor = gui::TheCursor();
    const bool inside = GUI::AreCoordsInRect(cursor.x, cursor.y, x - width / 2, y - height / 2,
                                             x + width / 2, y + height / 2);
    if (focused != inside) {
      focused = inside;
      // Clearing it lets the first key held when focus arrives be taken.
      last_character = 0;
    }
  }
  if (!focused) return;
  if (mode == kModeText) ProcessTextInput();
  if (mode == kModeInteger) ProcessIntInput();
  if (mode == kModeDecimal) ProcessDecimalInput();
}

void GUITextField::Render() {
  if (!render_state) return;
  const float centre_x = gui::ToPixelsX(x);
  const float centre_y = gui::ToPixelsY(y);
  const float half_width = gui::SizeToPixels(width) / 2;
  const float half_height = gui::SizeToPixels(height) / 2;
  gui::DrawTexture(owner->FindTexture("textfield"), centre_x - half_width,
                   centre_y - half_height, centre_x + half_width, centre_y + half_height, 0, 0, 1,
                   1, alpha);
  GUI::TextDraw(buffer, owner, x, y, height, 0, 0, 0, 255, TEXT_ALIGN_CENTER);
}
