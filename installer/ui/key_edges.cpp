#include "installer/ui/key_edges.h"

namespace quillon::ui {

void SnapKeyEdges(Bitmap& screen, const Bitmap& logical, const Rect& area_in, DpiScale scale, Color key) {
  const Rect area = area_in.Intersect(logical.rect()).Intersect(scale.Covering(screen.rect()));
  if (area.Empty() || scale.Identity()) return;
  const std::uint32_t key_pixel = Premultiply(WithAlpha(key, 255));
  const auto is_key = [&](int x, int y) {
    if (!logical.rect().Contains({x, y})) return false;
    return (logical.row(y)[x] & 0xFFFFFFu) == (key_pixel & 0xFFFFFFu);
  };
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      bool key_here = is_key(x, y);
      bool near_key = !key_here && (is_key(x - 1, y) || is_key(x + 1, y) || is_key(x, y - 1) || is_key(x, y + 1) ||
                                    is_key(x - 1, y - 1) || is_key(x + 1, y - 1) || is_key(x - 1, y + 1) ||
                                    is_key(x + 1, y + 1));
      if (!key_here && !near_key) continue;
      const std::uint32_t value = key_here ? key_pixel : logical.row(y)[x];
      const Rect s = scale.ToScreen(Rect{x, y, x + 1, y + 1}).Intersect(screen.rect());
      for (int sy = s.top; sy < s.bottom; ++sy) std::fill(screen.row(sy) + s.left, screen.row(sy) + s.right, value);
    }
  }
}

}  // namespace quillon::ui
