#pragma once
#include <algorithm>
#include <cmath>

#include "installer/ui/bitmap.h"

namespace quillon::ui::testing {

// A box of `radius`-rounded corners filling `w` x `h` less `inset` on each side, smoothed as
// the skin's pictures are: each pixel as opaque as the part of it inside the shape.
inline Bitmap RoundedBox(int w, int h, float radius, float inset = 0) {
  Bitmap b(w, h);
  const float half_w = w / 2.0f - inset, half_h = h / 2.0f - inset;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float qx = std::abs(x + 0.5f - w / 2.0f) - (half_w - radius);
      const float qy = std::abs(y + 0.5f - h / 2.0f) - (half_h - radius);
      const float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
      b.Set(x, y, WithAlpha(Rgb(40, 90, 200), int(std::clamp(0.5f - d, 0.0f, 1.0f) * 255 + 0.5f)));
    }
  return b;
}

}  // namespace quillon::ui::testing
