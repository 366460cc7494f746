#include "installer/controls/progress_png.h"

#include <algorithm>

namespace quillon::controls {

using namespace ui;

WTSPProgressPng::WTSPProgressPng() { SetBounds(0, 0, 200, 20); }

void WTSPProgressPng::SetBackgroundImage(Bitmap b) {
  background_ = std::move(b);
  Invalidate();
}
void WTSPProgressPng::SetProgressImage(Bitmap b) {
  progress_ = std::move(b);
  Invalidate();
}
void WTSPProgressPng::SetDecorImage(Bitmap b) {
  decor_ = std::move(b);
  Invalidate();
}
void WTSPProgressPng::SetLeftImage(Bitmap b) {
  left_ = std::move(b);
  Invalidate();
}
void WTSPProgressPng::SetRightImage(Bitmap b) {
  right_ = std::move(b);
  Invalidate();
}
void WTSPProgressPng::SetTopBottomMargin(int v) {
  top_bottom_ = v;
  Invalidate();
}
void WTSPProgressPng::SetLeftRightMargin(int v) {
  left_right_ = v;
  Invalidate();
}
void WTSPProgressPng::SetDrawStyle(TDrawStyle s) {
  style_ = s;
  Invalidate();
}
void WTSPProgressPng::SetMax(int v) {
  max_ = v;
  position_ = std::min(position_, max_);
  Invalidate();
}
void WTSPProgressPng::SetPosition(int v) {
  position_ = std::min(v, max_);
  Invalidate();
}

Rect WTSPProgressPng::FillRect() const {
  if (max_ <= 0 || position_ <= 0) return {};
  int end = int((long long)position_ * (Width() - 2 * left_right_) / max_) + left_right_;
  return {left_right_, top_bottom_, end, top_bottom_ + progress_.height()};
}

void WTSPProgressPng::Paint(Canvas& canvas) {
  // Drawn into a buffer of the control's size, then laid over the form.
  Bitmap buffer(Width(), Height());
  Canvas b(buffer);
  if (!background_.empty()) b.Draw(background_, 0, 0);
  Rect fill = FillRect();
  if (!progress_.empty() && !fill.Empty()) {
    switch (style_) {
      case TDrawStyle::dsStretch:
        b.StretchDraw(progress_, fill);
        if (!decor_.empty()) b.Draw(decor_, fill.right - decor_.width(), top_bottom_);
        break;
      case TDrawStyle::dsCopy: {
        int pw = progress_.width();
        long long count = (long long)(pw + Width() - 2 * left_right_) * position_ / max_ / pw;
        for (long long i = 0; i < count; ++i) b.Draw(progress_, int(-pw + i * pw), top_bottom_);
        if (!decor_.empty()) b.Draw(decor_, fill.right - decor_.width(), top_bottom_);
        break;
      }
      case TDrawStyle::dsMove:
        b.StretchDraw(progress_, fill);
        break;
    }
  }
  if (!left_.empty()) b.Draw(left_, 0, 0);
  if (!right_.empty()) b.Draw(right_, Width() - right_.width(), 0);
  canvas.Draw(buffer, 0, 0);
}

}  // namespace quillon::controls
