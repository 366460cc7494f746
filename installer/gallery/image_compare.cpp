#include "installer/gallery/image_compare.h"

#include <cstdlib>

namespace quillon::gallery {
namespace {

bool Near(ui::Color a, ui::Color b) {
  return std::abs(ui::RedOf(a) - ui::RedOf(b)) <= kColorTolerance &&
         std::abs(ui::GreenOf(a) - ui::GreenOf(b)) <= kColorTolerance &&
         std::abs(ui::BlueOf(a) - ui::BlueOf(b)) <= kColorTolerance;
}

std::string SizeText(const ui::Bitmap& b) {
  return std::to_string(b.width()) + "x" + std::to_string(b.height());
}

// Counts the differing pixels of `area`, skipping those `skip` says to (null: none).
template <typename Skip>
void Count(const ui::Bitmap& a, const ui::Bitmap& b, const ui::Rect& area, Skip skip,
           Comparison* out) {
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      if (skip(x, y)) continue;
      ++out->compared;
      if (!Near(a.At(x, y), b.At(x, y)) && out->differing++ == 0) {
        out->first_x = x;
        out->first_y = y;
      }
    }
}

}  // namespace

Comparison SameOutsideIgnored(const ui::Bitmap& capture, const ui::Bitmap& drawing,
                              const ui::Bitmap& ignore) {
  Comparison c;
  if (capture.size() != drawing.size() || capture.size() != ignore.size()) {
    c.report = "sizes differ: " + SizeText(capture) + ", " + SizeText(drawing) + " and " +
               SizeText(ignore) + " (ignore)";
    return c;
  }
  Count(capture, drawing, capture.rect(),
        [&](int x, int y) { return ui::RedOf(ignore.At(x, y)) > 127; }, &c);
  if (c.compared == 0) {
    c.report = "no pixel compared: the ignored areas cover the whole picture";
    return c;
  }
  c.report = std::to_string(c.differing) + " of " + std::to_string(c.compared) +
             " compared pixels differ";
  if (c.differing > 0)
    c.report += " (first at " + std::to_string(c.first_x) + "," + std::to_string(c.first_y) + ")";
  c.passed = c.differing <= kMostDifferingPixels;
  return c;
}

Comparison ChangedInArea(const ui::Bitmap& before, const ui::Bitmap& after, const ui::Rect& area) {
  Comparison c;
  const bool inside = area.left >= 0 && area.top >= 0 && area.left < area.right &&
                      area.top < area.bottom && area.right <= before.width() &&
                      area.bottom <= before.height() && area.right <= after.width() &&
                      area.bottom <= after.height();
  if (!inside) {
    c.report = "the area does not lie inside both pictures (" + SizeText(before) + " and " +
               SizeText(after) + ")";
    return c;
  }
  Count(before, after, area, [](int, int) { return false; }, &c);
  c.report = std::to_string(c.differing) + " pixels of the area changed";
  c.passed = c.differing >= kFewestChangedPixels;
  return c;
}

}  // namespace quillon::gallery
