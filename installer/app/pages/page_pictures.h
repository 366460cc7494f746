#pragma once
#include "installer/ui/bitmap.h"

namespace quillon {

// Pictures of the main window made from the skin's pieces at the sizes the pages need.

// `source` at `width`: its `cap` pixels on each side kept, the middle stretched between them
// (rounded ends stay round).
ui::Bitmap WidenKeepingEnds(const ui::Bitmap& source, int width, int cap);

// A raised panel behind a group of texts: a filled, rounded rectangle with a one-pixel border.
ui::Bitmap PanelPicture(int width, int height);

}  // namespace quillon
