#include "installer/ui/text.h"

#include <algorithm>

namespace quillon::ui {

void DrawTextLine(Canvas& canvas, TextRenderer& text, const Font& font, Color color,
                  std::string_view line, int x, int y) {
  if (line.empty()) return;
  const DpiScale& scale = canvas.Scale();
  if (scale.Identity()) {
    canvas.DrawMask(text.Render(font, line), x, y, color);
    return;
  }
  // Text is rendered at the scaled size rather than scaled as a picture, so it stays sharp;
  // the layout (widths, line heights) stays logical. Font sizes are whole pixels and glyph
  // widths do not grow exactly with the size (rounding, hinting), so a line that would come out
  // wider than the width the layout measured for it, scaled, takes the next smaller size: it
  // must never reach past the box that was made to fit it.
  Font scaled = font;
  scaled.size = std::max(1, scale.ToScreen(font.size));
  const int room = scale.ToScreen(text.Width(font, line));
  while (scaled.size > 1 && text.Width(scaled, line) > room) --scaled.size;
  canvas.DrawScreenMask(text.Render(scaled, line), x, y, color);
}

void DrawTextAligned(Canvas& canvas, TextRenderer& text, const Font& font, Color color,
                     std::string_view line, const Rect& box, HAlign h, VAlign v) {
  if (line.empty()) return;
  int w = text.Width(font, line);
  int lh = text.Metrics(font).line_height;
  int x = box.left;
  if (h == HAlign::kCenter) x = box.left + (box.Width() - w) / 2;
  if (h == HAlign::kRight) x = box.right - w;
  int y = box.top;
  if (v == VAlign::kCenter) y = box.top + (box.Height() - lh) / 2;
  if (v == VAlign::kBottom) y = box.bottom - lh;
  DrawTextLine(canvas, text, font, color, line, x, y);
}

}  // namespace quillon::ui
