/*
 * Turns widget quads into GUI::DrawRect calls, passing the texture pointer as an integer handle
 * with the widget filter flag. It also splits a bar into two fixed caps and a stretched middle
 * that all share one v range.
 */
#include "gui/widgets/drawing.h"

#include <cstdint>

#include "gui/gui.h"

namespace gui {

void DrawTexture(void* texture, float x1, float y1, float x2, float y2, float u1, float v1,
                 float u2, float v2, int alpha) {
  GUI::DrawRect(reinterpret_cast<std::intptr_t>(texture), x1, y1, x2, y2, u1, v1, u2, v2, alpha,
                kWidgetFilter);
}

void DrawThreeSlices(void* texture, float left, float middle_left, float middle_right,
                     float right, float top, float bottom, float v1, float v2, int alpha) {
  DrawTexture(texture, left, top, middle_left, bottom, 0.0f, v1, 0.25f, v2, alpha);
  DrawTexture(texture, middle_left, top, middle_right, bottom, 0.25f, v1, 0.75f, v2, alpha);
  DrawTexture(texture, middle_right, top, right, bottom, 0.75f, v1, 1.0f, v2, alpha);
}

}  // namespace gui
