#include "installer/app/pages/page_pictures.h"

#include <algorithm>

#include "installer/skin/skin_painter.h"
#include "installer/ui/canvas.h"

namespace quillon {

using namespace ui;

namespace {

// Copies `source` placed at x into the columns [from, to) of `out` only.
void CopyColumns(Bitmap& out, const Bitmap& source, int x, int from, int to) {
  Canvas c(out);
  c.IntersectClip({from, 0, to, out.height()});
  c.Copy(source, x, 0);
}

}  // namespace

Bitmap WidenKeepingEnds(const Bitmap& source, int width, int cap) {
  if (source.empty() || width <= 0) return {};
  cap = std::clamp(cap, 0, std::min(source.width() / 2, width / 2));
  Bitmap out(width, source.height());
  CopyColumns(out, source, 0, 0, cap);
  int middle = source.width() - 2 * cap;
  if (middle > 0 && width - 2 * cap > 0)
    Canvas(out).StretchDrawPart(source, {cap, 0, cap + middle, source.height()},
                                {cap, 0, width - cap, source.height()});
  CopyColumns(out, source, width - source.width(), width - cap, width);
  return out;
}

Bitmap PanelPicture(int width, int height) {
  namespace pal = skin::palette;
  Bitmap out(width, height);
  if (width < 4 || height < 4) return out;
  Canvas c(out);
  // Corners cut by one pixel: a slightly rounded look at this size.
  c.Fill({1, 0, width - 1, height}, WithAlpha(pal::kPanel, 200));
  c.Fill({0, 1, 1, height - 1}, WithAlpha(pal::kPanel, 200));
  c.Fill({width - 1, 1, width, height - 1}, WithAlpha(pal::kPanel, 200));
  c.Replace({1, 0, width - 1, 1}, pal::kBorder);
  c.Replace({1, height - 1, width - 1, height}, pal::kBorder);
  c.Replace({0, 1, 1, height - 1}, pal::kBorder);
  c.Replace({width - 1, 1, width, height - 1}, pal::kBorder);
  return out;
}

}  // namespace quillon
