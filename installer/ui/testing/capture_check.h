// The two halves of a check that compares a window shown by the Windows program with the native
// drawing of the same window: the native tool writes the drawing, the Windows program shows the
// window and tells where it is once it is fully shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "installer/ui/surface.h"
#include "installer/ui/window_system.h"

namespace quillon::ui::testing {

// Draws everything on the surface to `window_png` and writes `ignore_png`, white where the
// comparison must look away: text, which another system's fonts draw wider or narrower, taller
// or shorter, and `font_dependent_areas`. False when a picture cannot be written.
bool WriteDrawingForCapture(Surface& surface, const std::vector<Rect>& font_dependent_areas,
                            const std::string& window_png, const std::string& ignore_png);

// Shows the form and runs the message loop. Every `interval_ms` it asks `shown` whether the
// window is fully shown; the first time it is, writes "ready x y w h" (the window on the
// screen) to `status_path` unless that is empty.
int ShowForCapture(WindowSystem& system, Form& form, int interval_ms,
                   const std::function<bool()>& shown, const std::string& status_path);

}  // namespace quillon::ui::testing
