#include "installer/controls/slices.h"

#include <algorithm>

namespace quillon::controls {

using ui::Bitmap;
using ui::Canvas;
using ui::Rect;

void DrawThreeSliceH(Canvas& canvas, const Bitmap& left, const Bitmap& center, const Bitmap& right,
                     const Rect& r) {
  int lw = left.width();
  int rw = right.width();
  if (!center.empty() && r.Width() - lw - rw > 0)
    canvas.StretchDraw(center, {r.left + lw, r.top, r.right - rw, r.top + center.height()});
  if (!left.empty()) canvas.Draw(left, r.left, r.top);
  if (!right.empty()) canvas.Draw(right, r.right - rw, r.top);
}

void DrawCappedV(Canvas& canvas, const Bitmap& p, const Rect& r) {
  if (p.empty() || r.Empty()) return;
  int cap = std::min({p.width() / 2, p.height() / 2, r.Height() / 2});
  canvas.DrawPart(p, {0, 0, p.width(), cap}, r.left, r.top);
  canvas.DrawPart(p, {0, p.height() - cap, p.width(), p.height()}, r.left, r.bottom - cap);
  if (r.Height() - 2 * cap > 0)
    canvas.StretchDrawPart(p, {0, cap, p.width(), p.height() - cap},
                           {r.left, r.top + cap, r.left + p.width(), r.bottom - cap});
}

void DrawCappedH(Canvas& canvas, const Bitmap& p, const Rect& r) {
  if (p.empty() || r.Empty()) return;
  int cap = std::min({p.height() / 2, p.width() / 2, r.Width() / 2});
  canvas.DrawPart(p, {0, 0, cap, p.height()}, r.left, r.top);
  canvas.DrawPart(p, {p.width() - cap, 0, p.width(), p.height()}, r.right - cap, r.top);
  if (r.Width() - 2 * cap > 0)
    canvas.StretchDrawPart(p, {cap, 0, p.width() - cap, p.height()},
                           {r.left + cap, r.top, r.right - cap, r.top + p.height()});
}

}  // namespace quillon::controls
