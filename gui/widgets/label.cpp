/*
 * Creates a text label that owns a heap copy of its string and draws it with its colour, size and
 * alignment.
 */
#include "gui/widgets/label.h"

#include <cstring>

#include "gui/gui.h"
#include "gui/gui_main.h"

namespace {

char* Copy(const char* text) {
  // A null text gives a null copy.
  if (text == nullptr) return nullptr;
  const std::size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace

GUILabel* GUILabel::Create(GUIMain* root, float x, float y, char* text, float size,
                           GUIColor* color, TextAlign align) {
  GUILabel* label = new GUILabel();
  label->owner = root;
  label->x = x;
  label->y = y;
  label->text = Copy(text);
  label->size = size;
  label->align = align;
  // A null colour means opaque white.
  label->color = color != nullptr ? *color : GUIColor{255, 255, 255, 255};
  if (root != nullptr) root->AddElement(label);
  return label;
}

GUILabel::~GUILabel() {
  delete[] text;
  text = nullptr;
}

void GUILabel::SetText(char* new_text) {
  // Copying before deleting lets the label's own text be passed back in.
  char* copy = Copy(new_text);
  delete[] text;
  text = copy;
}

void GUILabel::Render() {
  GUI::TextDraw(text, owner, x, y, size, color.r, color.g, color.b, color.a, align);
}
