#pragma once
#include <string>
#include <vector>

#include "gui/txd/txd.h"

// The toolkit's own look: every texture its widgets and cursor draw, and a font, all drawn by
// this code. The font's glyphs are stb_easy_font's (public domain or MIT; see
// LICENSE.stb_easy_font beside this file).
namespace gui::skin {

// One texture for each name the widgets and the cursor look up.
std::vector<txd::Texture> WidgetTextures();

// The font texture ("font": 16 glyph cells across, each 1/16 wide and 0.078125 high) and its
// metrics file (".DAT") giving each glyph's width.
txd::Texture FontTexture();
std::string FontMetricsFile();

}  // namespace gui::skin
