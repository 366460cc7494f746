#include "installer/ui/image_control.h"

#include <algorithm>
#include <cstdint>

namespace quillon::ui {

void ImageControl::SetPicture(Picture picture) {
  picture_ = std::move(picture);
  if (auto_size_ && !picture_.empty()) SetBounds(Left(), Top(), picture_.width(), picture_.height());
  Invalidate();
}

void ImageControl::SetAutoSize(bool on) {
  auto_size_ = on;
  if (on && !picture_.empty()) SetBounds(Left(), Top(), picture_.width(), picture_.height());
}

void ImageControl::SetStretch(bool on) {
  stretch_ = on;
  Invalidate();
}

void ImageControl::SetCenter(bool on) {
  center_ = on;
  Invalidate();
}

void ImageControl::SetProportional(bool on) {
  proportional_ = on;
  Invalidate();
}

void ImageControl::Paint(Canvas& canvas) {
  if (picture_.empty()) return;
  const Bitmap& b = picture_.bitmap();
  if (stretch_) {
    canvas.StretchDraw(b, {0, 0, Width(), Height()});
  } else if (proportional_ && (b.width() > Width() || b.height() > Height()) && Width() > 0 && Height() > 0) {
    const std::int64_t w = b.width(), h = b.height();
    Size fit{Width(), int(std::max<std::int64_t>(1, h * Width() / w))};
    if (w * Height() < h * Width()) fit = {int(std::max<std::int64_t>(1, w * Height() / h)), Height()};
    const int x = center_ ? (Width() - fit.width) / 2 : 0;
    const int y = center_ ? (Height() - fit.height) / 2 : 0;
    canvas.StretchDraw(b, Rect::FromSize(x, y, fit.width, fit.height));
  } else if (center_) {
    canvas.Draw(b, (Width() - b.width()) / 2, (Height() - b.height()) / 2);
  } else {
    canvas.Draw(b, 0, 0);
  }
}

}  // namespace quillon::ui
