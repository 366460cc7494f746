#pragma once
#include "installer/ui/bitmap.h"
#include "installer/ui/dpi_scale.h"

namespace quillon::ui {

// A window whose shape is cut out by a colour key, drawn at a scale: the filter blends the key
// into the pixels at the shape's edge, which then show as a fringe of the key's colour. Given the
// same `area` (logical) drawn unscaled, every screen pixel of a key pixel becomes exactly the key
// and a pixel beside one takes its logical pixel's own colour, so the edge is cut cleanly.
void SnapKeyEdges(Bitmap& screen, const Bitmap& logical, const Rect& area, DpiScale scale, Color key);

}  // namespace quillon::ui
