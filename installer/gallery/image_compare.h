// Comparisons of window pictures for the Wine checks: a capture against the native drawing of the
// same window, and one capture against the next.
#pragma once

#include <string>

#include "installer/ui/bitmap.h"

namespace quillon::gallery {

// Channels closer than this count as the same colour (capture and drawing round differently).
inline constexpr int kColorTolerance = 10;
// At most this many compared pixels may differ: fewer than a small check box has.
inline constexpr long kMostDifferingPixels = 40;
// At least this many pixels of an area must change for it to count as changed.
inline constexpr long kFewestChangedPixels = 20;

struct Comparison {
  bool passed = false;
  long compared = 0;
  long differing = 0;  // pixels that differ (for ChangedInArea: that changed)
  int first_x = -1, first_y = -1;  // the first differing pixel
  std::string report;              // one line for the check's log
};

// The pixels outside the ignored (white) areas of `ignore` agree within the tolerance. A
// comparison that compared no pixel at all (sizes differ, or everything ignored) never agrees.
Comparison SameOutsideIgnored(const ui::Bitmap& capture, const ui::Bitmap& drawing,
                              const ui::Bitmap& ignore);

// The area (inside both pictures) changed from `before` to `after`. An area that does not lie
// inside both pictures never counts as changed.
Comparison ChangedInArea(const ui::Bitmap& before, const ui::Bitmap& after, const ui::Rect& area);

}  // namespace quillon::gallery
