#include "installer/controls/slider.h"

#include <algorithm>

#include "installer/controls/slices.h"

namespace quillon::controls {

using namespace ui;

WTSPSlider::WTSPSlider() { SetBounds(0, 0, 16, 150); }

void WTSPSlider::SetMax(int v) {
  max_ = v;
  if (max_ > 0) position_ = std::clamp(position_, 0, max_);
  PlaceThumb();
  Invalidate();
}

void WTSPSlider::SetPosition(int v) {
  if (max_ == 0) return;
  position_ = std::clamp(v, 0, std::max(0, max_));
  PlaceThumb();
  Scrolled();
}

void WTSPSlider::PlaceThumb() {
  thumb_top_ = max_ > 0 ? int((long long)position_ * std::max(0, Travel()) / max_) : 0;
}

int WTSPSlider::PositionFromThumb() const {
  if (Travel() <= 0) return 0;
  return std::min(max_, int((long long)thumb_top_ * max_ / Travel()));
}

void WTSPSlider::Scrolled() {
  Invalidate();
  if (OnScroll) OnScroll(*this, position_);
}

void WTSPSlider::SetSliderImage(Bitmap track) {
  track_ = std::move(track);
  Invalidate();
}

void WTSPSlider::SetSliderButton(Bitmap thumb) {
  thumb_ = std::move(thumb);
  PlaceThumb();
  Invalidate();
}

void WTSPSlider::BoundsChanged(const Rect&) { PlaceThumb(); }

void WTSPSlider::Paint(Canvas& canvas) {
  if (!track_.empty())
    DrawCappedV(canvas, track_, Rect::FromSize((Width() - track_.width()) / 2, 0, track_.width(), Height()));
  if (thumb_.empty()) {
    canvas.Fill(Rect::FromSize(0, thumb_top_, Width(), ThumbHeight()), over_thumb_ || dragging_ ? Rgb(160, 160, 160) : Rgb(120, 120, 120));
    return;
  }
  int x = (Width() - thumb_.width()) / 2;
  canvas.Draw(thumb_, x, thumb_top_);
  if (over_thumb_ || dragging_) {
    // The mouse-over look: the thumb lightened.
    Bitmap light = thumb_;
    for (int y = 0; y < light.height(); ++y)
      for (int i = 0; i < light.width(); ++i) {
        Color c = thumb_.At(i, y);
        light.Set(i, y, WithAlpha(kWhite, AlphaOf(c) * 45 / 255));
      }
    canvas.Draw(light, x, thumb_top_);
  }
}

void WTSPSlider::MouseDown(MouseButton b, int shift, Point p) {
  if (b == MouseButton::kLeft) {
    if (p.y >= thumb_top_ && p.y < thumb_top_ + ThumbHeight()) {
      dragging_ = true;
      drag_offset_ = thumb_top_ - p.y;
    } else {
      thumb_top_ = std::clamp(p.y - ThumbHeight() / 2, 0, std::max(0, Travel()));
      position_ = PositionFromThumb();
      Scrolled();
    }
  }
  Control::MouseDown(b, shift, p);
}

void WTSPSlider::MouseMove(int shift, Point p) {
  bool over = p.x >= 0 && p.x < Width() && p.y >= thumb_top_ && p.y < thumb_top_ + ThumbHeight();
  if (over != over_thumb_) {
    over_thumb_ = over;
    Invalidate();
  }
  if (dragging_) {
    thumb_top_ = std::clamp(p.y + drag_offset_, 0, std::max(0, Travel()));
    position_ = PositionFromThumb();
    Scrolled();
  }
  Control::MouseMove(shift, p);
}

void WTSPSlider::MouseUp(MouseButton b, int shift, Point p) {
  if (b == MouseButton::kLeft && dragging_) {
    dragging_ = false;
    Invalidate();
  }
  Control::MouseUp(b, shift, p);
}

void WTSPSlider::MouseLeave() {
  if (over_thumb_ && !dragging_) {
    over_thumb_ = false;
    Invalidate();
  }
  Control::MouseLeave();
}

}  // namespace quillon::controls
