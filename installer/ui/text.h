#pragma once
#include <string>
#include <string_view>

#include "installer/ui/canvas.h"
#include "installer/ui/color.h"

namespace quillon::ui {

struct Font {
  std::string face = "Tahoma";
  int size = 11;  // em height in pixels
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Color color = kBlack;
  friend bool operator==(const Font&, const Font&) = default;
};

// The window's face at a size, weight and colour: how every page and window names its fonts.
inline Font WindowFont(int size, bool bold, Color color) {
  Font font;
  font.size = size;
  font.bold = bold;
  font.color = color;
  return font;
}

struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  int line_height = 0;
};

// Measures and rasterises one line of UTF-8 text. Windows: GDI; elsewhere a free font with
// stb_truetype (previews and tests).
class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  virtual FontMetrics Metrics(const Font& font) = 0;
  virtual int Width(const Font& font, std::string_view text) = 0;
  // Coverage of the line: Width() wide and line_height high, its top at the line's top.
  virtual CoverageMask Render(const Font& font, std::string_view text) = 0;
};

enum class HAlign { kLeft, kCenter, kRight };
enum class VAlign { kTop, kCenter, kBottom };

// One line, its top-left at (x, y).
void DrawTextLine(Canvas& canvas, TextRenderer& text, const Font& font, Color color,
                  std::string_view line, int x, int y);
// One line placed in `box` by the alignments (clipped to nothing: the canvas clip applies).
void DrawTextAligned(Canvas& canvas, TextRenderer& text, const Font& font, Color color,
                     std::string_view line, const Rect& box, HAlign h, VAlign v);

}  // namespace quillon::ui
