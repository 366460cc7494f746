#pragma once
// Drawing shared by the widgets: texture quads in white with filter flag 2, three-slice bars and
// rows of a state texture.

namespace gui {

inline constexpr int kWidgetFilter = 2;

// Row of a four-row state texture: 0 inactive, 1 normal, 2 hovered, 3 pressed or dragged.
inline float StateRowTop(int row) { return static_cast<float>(row) * 0.25f; }

void DrawTexture(void* texture, float x1, float y1, float x2, float y2, float u1, float v1,
                 float u2, float v2, int alpha);

// Caps from `left` to `middle_left` and `middle_right` to `right` (texture u 0..0.25 and
// 0.75..1), the middle stretched between (u 0.25..0.75).
void DrawThreeSlices(void* texture, float left, float middle_left, float middle_right,
                     float right, float top, float bottom, float v1, float v2, int alpha);

}  // namespace gui
