#pragma once
#include "installer/ui/canvas.h"

namespace quillon::controls {

// Draws `left` at the rectangle's left, `right` against its right edge and `center` stretched
// between them (any of the three may be empty).
void DrawThreeSliceH(ui::Canvas& canvas, const ui::Bitmap& left, const ui::Bitmap& center,
                     const ui::Bitmap& right, const ui::Rect& r);
// A picture stretched to `r` vertically keeping its top and bottom caps (each half the
// picture's width, at most half its height) unscaled.
void DrawCappedV(ui::Canvas& canvas, const ui::Bitmap& picture, const ui::Rect& r);
// The same horizontally (caps half the picture's height).
void DrawCappedH(ui::Canvas& canvas, const ui::Bitmap& picture, const ui::Rect& r);

}  // namespace quillon::controls
