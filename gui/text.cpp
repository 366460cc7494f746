// Glyphs and text: a font texture holds 16 columns of glyph cells; widths come from its metrics.
#include <cstring>

#include "gui/gui.h"
#include "gui/gui_main.h"

namespace gui {

int CharacterWidth(const GUIFont& font, unsigned char c) {
  if (c == ' ') return font.metrics[kProportionalWidths];
  if (c < 32) return font.metrics[c + 160];
  if (c < 192) return font.metrics[c - 32];
  return font.metrics[c - 96];
}

}  // namespace gui

void GUI::DrawChar(char c, GUIFont* font, float x, float y, float size, int r, int g, int b,
                   int a) {
  if (font == nullptr) return;
  int cell = (static_cast<unsigned char>(c) - 32 + 256) % 256;
  if (cell >= 160) cell -= 64;
  const float column = static_cast<float>(cell % 16);
  const float row = static_cast<float>(cell / 16);
  const float u = column / 16.0f;
  const float v = row * 0.078125f;
  DrawRect(reinterpret_cast<std::intptr_t>(font->texture), x, y - size / 2, x + 0.8f * size,
           y + size / 2, u, v, u + 1.0f / 16.0f, v + 0.078125f, r, g, b, a, 0);
}

int GUI::TextDraw(char* text, GUIFont* font, float x, float y, float size, int r, int g, int b,
                  int a, TextAlign align) {
  if (text == nullptr || text[0] == '\0' || font == nullptr) return 0;
  const float pixel_size = gui::SizeToPixels(size);
  const float advance = pixel_size * 0.8f;
  float pen = gui::ToPixelsX(x);
  const float pixel_y = gui::ToPixelsY(y);
  if (align == TEXT_ALIGN_CENTER || align == TEXT_ALIGN_RIGHT) {
    int units = 0;
    for (const char* c = text; *c != '\0'; ++c) {
      units += gui::CharacterWidth(*font, static_cast<unsigned char>(*c));
    }
    const float width = static_cast<float>(units) * advance / 32.0f;
    pen -= align == TEXT_ALIGN_CENTER ? width / 2 : width;
  }
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c != ' ') DrawChar(*c, font, pen, pixel_y, pixel_size, r, g, b, a);
    pen += advance * static_cast<float>(gui::CharacterWidth(*font, static_cast<unsigned char>(*c))) /
           32.0f;
  }
  return 1;
}

int GUI::TextDraw(char* text, GUIMain* root, float x, float y, float size, int r, int g, int b,
                  int a, TextAlign align) {
  if (root == nullptr) return 0;
  return TextDraw(text, root->font, x, y, size, r, g, b, a, align);
}
