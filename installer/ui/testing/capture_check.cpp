/*
 * Produces the two sides of a screenshot comparison. WriteDrawingForCapture renders the surface
 * while collecting where text was drawn, and builds a mask of the same size: black everywhere,
 * white over the widened text and the given font-dependent areas. It then writes both pictures as
 * PNG files. ShowForCapture shows a form and polls with a timer until `shown` reports true; it
 * then stops the timer, writes the form's screen rectangle to the status file and returns what the
 * message loop returns.
 */
#include "installer/ui/testing/capture_check.h"

#include <algorithm>
#include <fstream>

#include "installer/ui/canvas.h"
#include "installer/ui/picture.h"
#include "installer/ui/timer.h"

namespace quillon::ui::testing {
namespace {

// False when the encoder gives no bytes or the stream fails; the file is created either way.
bool WritePng(const std::string& path, const Bitmap& b) {
  std::vector<std::uint8_t> png = EncodePng(b);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  return !png.empty() && bool(out);
}

}  // namespace

bool WriteDrawingForCapture(Surface& surface, const std::vector<Rect>& font_dependent_areas,
                            const std::string& window_png, const std::string& ignore_png) {
  std::vector<Rect> text_areas;
  Bitmap window = surface.RenderAll(&text_areas);
  Bitmap ignore(window.width(), window.height(), kBlack);
  Canvas c(ignore);
  for (const Rect& r : text_areas) {
    // Other fonts may draw text wider, so each text area grows by 35% of its width on each side,
    // at least 8 pixels, and by 6 pixels up and down. A 100-wide area grows by 35, a 20-wide one
    // by 8 rather than 7.
    int grow = std::max(8, r.Width() * 35 / 100);
    c.Fill({r.left - grow, r.top - 6, r.right + grow, r.bottom + 6}, kWhite);
  }
  for (const Rect& r : font_dependent_areas) c.Fill(r, kWhite);
  return WritePng(window_png, window) && WritePng(ignore_png, ignore);
}

int ShowForCapture(WindowSystem& system, Form& form, int interval_ms,
                   const std::function<bool()>& shown, const std::string& status_path) {
  Timer ready(&system.Timers());
  ready.SetInterval(interval_ms);
  ready.OnTimer = [&] {
    if (!shown()) return;
    // The timer is disabled before anything else, so the status is written at most once, even when
    // the path is empty.
    ready.SetEnabled(false);
    if (status_path.empty()) return;
    Rect r = form.ScreenBounds();
    std::ofstream out(status_path);
    out << "ready " << r.left << " " << r.top << " " << r.Width() << " " << r.Height() << "\n";
  };
  form.Show();
  // The timer starts only after Show, so the polling begins with the form already asked to appear.
  ready.SetEnabled(true);
  return system.Run();
}

}  // namespace quillon::ui::testing
