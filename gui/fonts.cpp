// Fonts: the game's standard font, or a font of our own from a metrics file and a dictionary.
#include <cstring>
#include <string>

#include "gui/font_file.h"
#include "gui/game.h"
#include "gui/gui.h"

namespace {

constexpr char kStandardFontName[] = "STANDARD";

GUIFont* StandardFont() {
  gui::Game& game = gui::CurrentGame();
  GUIFont* font = new GUIFont();
  game.StandardFontMetrics(font->metrics);
  void* dictionary = game.StandardFontDictionary();
  font->texture = dictionary != nullptr ? game.FindTexture(dictionary, "font1") : nullptr;
  return font;
}

// A font whose metrics or texture cannot be had is the standard font instead: half a font
// (widths without glyphs, or glyphs without widths) would draw garbage.
GUIFont* FontFromFiles(const char* name) {
  gui::Game& game = gui::CurrentGame();
  const std::string base = gui::LibraryFolder() + GUI::Instance->fonts_path + name;
  std::string text;
  GUIFont font{};
  if (!game.ReadFile(base + ".DAT", &text) || !gui::ParseFontMetrics(text, font.metrics)) {
    return nullptr;
  }
  void* dictionary = game.LoadDictionary(base + ".TXD", name);
  if (dictionary == nullptr) return nullptr;
  font.texture = game.FindTexture(dictionary, "font");
  if (font.texture == nullptr) return nullptr;
  return new GUIFont(font);
}

}  // namespace

GUIFont* GUI::LoadFont(char* const name) {
  if (name != nullptr && std::strcmp(name, kStandardFontName) != 0) {
    if (GUIFont* font = FontFromFiles(name)) return font;
  }
  return StandardFont();
}

void GUI::UnloadFont(GUIFont* font) { delete font; }
