// Rectangles: clipped to the draw area while one is set, then queued as a triangle fan.
#include "gui/gui.h"

namespace {

constexpr int kTriangleFan = 5;
constexpr int kBlendSourceAlpha = 5;
constexpr int kBlendInverseSourceAlpha = 6;
constexpr float kReciprocalDepth = 3.33f;

struct Rect {
  float x1, y1, x2, y2;
  float u1, v1, u2, v2;
};

// Cuts one axis of the rectangle to [low, high); the texture coordinate of a moved edge moves in
// proportion. False when nothing of the axis is left.
bool ClipAxis(float& a1, float& a2, float& t1, float& t2, float low, float high) {
  if (!(a1 < high && a2 > low)) return false;
  const float span = a2 - a1;
  const float t_span = t2 - t1;
  const float start = a1;
  if (a1 < low) {
    t1 += (low - start) * t_span / span;
    a1 = low;
  }
  if (a2 > high) {
    t2 -= (a2 - high) * t_span / span;
    a2 = high;
  }
  return true;
}

// A rectangle that overlaps the area is cut to it, whether or not one of its corners lies inside:
// a background larger than its area is drawn over the whole area, not dropped.
bool Clip(Rect& r) {
  const GUI& gui = *GUI::Instance;
  if (!gui.clipping) return true;
  Rect cut = r;
  if (!ClipAxis(cut.x1, cut.x2, cut.u1, cut.u2, gui.area_left, gui.area_right)) return false;
  if (!ClipAxis(cut.y1, cut.y2, cut.v1, cut.v2, gui.area_top, gui.area_bottom)) return false;
  r = cut;
  return true;
}

void Queue(const Rect& r, std::intptr_t texture, int red, int green, int blue, int alpha,
           int filter) {
  const std::intptr_t scratch = kScratchVertices;
  SetVertex(scratch, 1, r.x1, r.y1, 0, kReciprocalDepth, red, green, blue, alpha, r.u1, r.v1);
  SetVertex(scratch, 2, r.x2, r.y1, 0, kReciprocalDepth, red, green, blue, alpha, r.u2, r.v1);
  SetVertex(scratch, 3, r.x2, r.y2, 0, kReciprocalDepth, red, green, blue, alpha, r.u2, r.v2);
  SetVertex(scratch, 4, r.x1, r.y2, 0, kReciprocalDepth, red, green, blue, alpha, r.u1, r.v2);
  Draw2DShape(scratch, 4, kTriangleFan, texture, 1, kBlendSourceAlpha, kBlendInverseSourceAlpha,
              filter);
}

}  // namespace

void GUI::DrawRect(std::intptr_t texture, float x1, float y1, float x2, float y2, float u1,
                   float v1, float u2, float v2, int alpha, int filter) {
  DrawRect(texture, x1, y1, x2, y2, u1, v1, u2, v2, 255, 255, 255, alpha, filter);
}

void GUI::DrawRect(std::intptr_t texture, float x1, float y1, float x2, float y2, float u1,
                   float v1, float u2, float v2, int r, int g, int b, int a, int filter) {
  Rect rect{x1, y1, x2, y2, u1, v1, u2, v2};
  if (!Clip(rect)) return;
  Queue(rect, texture, r, g, b, a, filter);
}

void GUI::DrawRect(float x1, float y1, float x2, float y2, int r, int g, int b, int a) {
  Rect rect{x1, y1, x2, y2, 0, 0, 0, 0};
  if (!Clip(rect)) return;
  Queue(rect, 0, r, g, b, a, 2);
}
