#include "installer/controls/progress_bar.h"

#include <algorithm>

namespace quillon::controls {

using namespace ui;

WTSPProgressBar::WTSPProgressBar() {
  SetBounds(0, 0, 200, 20);
  timer_.OnTimer = [this] {
    if (animation_.frames().size() < 2) return;
    frame_ = (frame_ + 1) % animation_.frames().size();
    Animate();
    if (!FillRect().Empty()) Invalidate();
  };
}

void WTSPProgressBar::Placed() {
  timer_.SetService(HostTimers());
  Animate();
}

void WTSPProgressBar::Animate() {
  if (animation_.frames().size() < 2) {
    timer_.SetEnabled(false);
    return;
  }
  int delay = animation_.frames()[frame_].delay_ms;
  timer_.SetInterval(delay >= 20 ? delay : 100);
  timer_.SetEnabled(true);
}

void WTSPProgressBar::SetBackgroundImage(Bitmap b) {
  background_ = std::move(b);
  Invalidate();
}
void WTSPProgressBar::SetLeftImage(Bitmap b) {
  left_ = std::move(b);
  Invalidate();
}
void WTSPProgressBar::SetCenterImage(Bitmap b) {
  center_ = std::move(b);
  Invalidate();
}
void WTSPProgressBar::SetRightImage(Bitmap b) {
  right_ = std::move(b);
  Invalidate();
}
void WTSPProgressBar::SetProgressImage(Picture animation) {
  animation_ = std::move(animation);
  frame_ = 0;
  Animate();
  Invalidate();
}
void WTSPProgressBar::SetTopBottomMargin(int v) {
  top_bottom_ = v;
  Invalidate();
}
void WTSPProgressBar::SetLeftRightMargin(int v) {
  left_right_ = v;
  Invalidate();
}
void WTSPProgressBar::SetDrawOrientation(TProgressDrawOrientation o) {
  orientation_ = o;
  Invalidate();
}
void WTSPProgressBar::SetDrawStyle(TDrawStyle s) {
  style_ = s == TDrawStyle::dsCopy ? TDrawStyle::dsStretch : s;
  Invalidate();
}
void WTSPProgressBar::SetMax(int v) {
  max_ = v;
  position_ = std::min(position_, max_);
  Invalidate();
}
void WTSPProgressBar::SetPosition(int v) {
  position_ = std::min(v, max_);
  Invalidate();
}

Rect WTSPProgressBar::FillRect() const {
  if (max_ <= 0 || position_ <= 0) return {};
  Rect r;
  if (orientation_ == TProgressDrawOrientation::pdoHorizontal) {
    r = {left_right_ / 2, top_bottom_,
         int((long long)(Width() - left_right_) * position_ / max_) - left_right_ / 2,
         Height() - top_bottom_};
  } else {
    // Vertical: the fill rises from the bottom.
    int length = int((long long)(Height() - top_bottom_) * position_ / max_);
    r = {left_right_, Height() - top_bottom_ / 2 - length, Width() - left_right_,
         Height() - top_bottom_ / 2};
  }
  if (style_ == TDrawStyle::dsMove) {
    if (orientation_ == TProgressDrawOrientation::pdoHorizontal) r = {r.left + 6, r.top, r.right - 6, r.bottom};
    else r = {r.left, r.top + 6, r.right, r.bottom - 6};
  }
  return r.Empty() ? Rect{} : r;
}

void WTSPProgressBar::Paint(Canvas& canvas) {
  if (!background_.empty()) canvas.Draw(background_, 0, 0);
  Rect fill = FillRect();
  if (style_ == TDrawStyle::dsStretch) {
    if (!fill.Empty() && !animation_.empty()) canvas.StretchDraw(animation_.frames()[frame_].image, fill);
    return;
  }
  if (!fill.Empty() && !center_.empty()) canvas.StretchDraw(center_, fill);
  if (!left_.empty()) canvas.Draw(left_, 0, 0);
  if (!right_.empty()) canvas.Draw(right_, background_.width() - right_.width(), 0);
}

}  // namespace quillon::controls
