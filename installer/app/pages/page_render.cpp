#include "installer/app/pages/page_render.h"

namespace quillon {

ui::Bitmap RenderPages(MainPages& pages) {
  ui::Bitmap out = pages.surface().RenderAll();
  ui::Edit& edit = pages.PathEdit();
  if (!edit.Visible()) return out;
  const ui::Rect r = edit.Bounds();
  ui::Canvas c(out, pages.surface().Scale());
  c.IntersectClip(r);
  const ui::Font& font = pages.PathFont();
  ui::DrawTextAligned(c, pages.surface().Text(), font, font.color, edit.Text(), r, ui::HAlign::kLeft,
                      ui::VAlign::kCenter);
  return out;
}

}  // namespace quillon
