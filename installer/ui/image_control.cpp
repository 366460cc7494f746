#include "installer/ui/image_control.h"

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

void ImageControl::Paint(Canvas& canvas) {
  if (picture_.empty()) return;
  const Bitmap& b = picture_.bitmap();
  if (stretch_) {
    canvas.StretchDraw(b, {0, 0, Width(), Height()});
  } else if (center_) {
    canvas.Draw(b, (Width() - b.width()) / 2, (Height() - b.height()) / 2);
  } else {
    canvas.Draw(b, 0, 0);
  }
}

}  // namespace quillon::ui
