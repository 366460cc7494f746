#pragma once
#include <algorithm>
#include <cstdint>

#include "installer/ui/geometry.h"

namespace quillon::ui {

// The mapping between the window's logical pixels (its layout as the skin describes it, at 96
// DPI) and the screen's pixels at a monitor's DPI. Integer arithmetic, edges rounded to the
// nearest pixel: neighbouring rectangles tile without gaps or overlaps, and every screen pixel
// belongs to exactly one logical pixel.
struct DpiScale {
  static constexpr int kBase = 96;
  // The range a window accepts; anything else (a broken or missing answer) counts as 96.
  static constexpr int kMin = 48;
  static constexpr int kMax = 960;

  int dpi = kBase;

  static DpiScale Of(int dpi) { return {dpi >= kMin && dpi <= kMax ? dpi : kBase}; }
  bool Identity() const { return dpi == kBase; }

  int ToScreen(int logical) const {
    if (Identity()) return logical;
    return int(FloorDiv(std::int64_t(logical) * dpi + kBase / 2, kBase));
  }
  // The logical pixel that holds screen pixel `screen`.
  int ToLogical(int screen) const {
    if (Identity()) return screen;
    // The largest x with ToScreen(x) <= screen.
    return int(-FloorDiv(-(std::int64_t(screen) * kBase + kBase / 2), dpi)) - 1;
  }
  // A length on the screen as logical pixels (rounded down: what fits).
  int LengthToLogical(int screen) const {
    if (Identity()) return screen;
    return int(FloorDiv(std::int64_t(screen) * kBase, dpi));
  }

  Point ToScreen(Point p) const { return {ToScreen(p.x), ToScreen(p.y)}; }
  Point ToLogical(Point p) const { return {ToLogical(p.x), ToLogical(p.y)}; }
  Size ToScreen(Size s) const { return {ToScreen(s.width), ToScreen(s.height)}; }
  Size LengthToLogical(Size s) const { return {LengthToLogical(s.width), LengthToLogical(s.height)}; }
  Rect ToScreen(const Rect& r) const {
    return {ToScreen(r.left), ToScreen(r.top), ToScreen(r.right), ToScreen(r.bottom)};
  }
  // The logical pixels that cover every screen pixel of `r`.
  Rect Covering(const Rect& r) const {
    if (r.Empty()) return {};
    return {ToLogical(r.left), ToLogical(r.top), ToLogical(r.right - 1) + 1, ToLogical(r.bottom - 1) + 1};
  }

  friend bool operator==(const DpiScale&, const DpiScale&) = default;

 private:
  static std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
  }
};

}  // namespace quillon::ui
