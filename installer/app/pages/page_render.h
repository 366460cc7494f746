#pragma once
#include "installer/app/pages/main_pages.h"
#include "installer/ui/bitmap.h"

namespace quillon {

// The pages as the window shows them, drawn natively: the surface with the path edit's text
// painted where the window's native edit would show it.
ui::Bitmap RenderPages(MainPages& pages);

}  // namespace quillon
