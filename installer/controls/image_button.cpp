#include "installer/controls/image_button.h"

#include <algorithm>

namespace quillon::controls {

using namespace ui;

WTSPImageButton::WTSPImageButton() { SetBounds(0, 0, 30, 30); }

void WTSPImageButton::FitSize() {
  if (skin_enable_) {
    if (!skin_.empty()) SetBounds(Left(), Top(), skin_.width() / 4, skin_.height());
    return;
  }
  const Bitmap& b = BitmapFor(Frame());
  if (!b.empty()) SetBounds(Left(), Top(), b.width(), b.height());
}

void WTSPImageButton::SetSkinEnable(bool on) {
  skin_enable_ = on;
  FitSize();
  Invalidate();
}

void WTSPImageButton::SetSkinImage(Bitmap strip) {
  skin_ = std::move(strip);
  FitSize();
  Invalidate();
}

void WTSPImageButton::SetBitmapDisable(Bitmap b) {
  normal_ = std::move(b);
  SetVisible(true);
  FitSize();
  Invalidate();
}
void WTSPImageButton::SetBitmapMove(Bitmap b) {
  move_ = std::move(b);
  Invalidate();
}
void WTSPImageButton::SetBitmapDown(Bitmap b) {
  down_ = std::move(b);
  Invalidate();
}
void WTSPImageButton::SetBitmapEnabledFalse(Bitmap b) {
  disabled_ = std::move(b);
  Invalidate();
}

void WTSPImageButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Invalidate();
}

void WTSPImageButton::SetAlpha(bool on) {
  alpha_ = on;
  Invalidate();
}

void WTSPImageButton::SetAlphaBlendValue(int value) {
  alpha_value_ = std::clamp(value, 0, 255);
  Invalidate();
}

int WTSPImageButton::Frame() const {
  if (!Enabled()) return 3;
  if (pressed_) return 2;
  if (over_) return 1;
  return 0;
}

const Bitmap& WTSPImageButton::BitmapFor(int frame) const {
  const Bitmap* pick[] = {&normal_, &move_, &down_, &disabled_};
  const Bitmap& b = *pick[frame];
  return b.empty() ? normal_ : b;
}

void WTSPImageButton::Paint(Canvas& canvas) {
  int frame = Frame();
  bool drawn = false;
  if (skin_enable_ && !skin_.empty()) {
    canvas.Draw(skin_, -frame * Width(), 0);
    drawn = true;
  } else if (!skin_enable_ && !BitmapFor(frame).empty()) {
    canvas.Draw(BitmapFor(frame), 0, 0);
    drawn = true;
  }
  if (!drawn) canvas.Frame({0, 0, Width(), Height()}, kBlack);
  if (alpha_ && Host() != nullptr) {
    // The form's own picture under the button, laid over it.
    Bitmap under(Width(), Height());
    Canvas c(under);
    c.Translate(-Left(), -Top());
    Host()->PaintBackground(c, BoundsRect());
    canvas.Draw(under, 0, 0, alpha_value_);
  }
  if (!caption_.empty() && HostText() != nullptr)
    DrawTextAligned(canvas, *HostText(), GetFont(), GetFont().color, caption_,
                    {0, 0, Width(), Height()}, HAlign::kCenter, VAlign::kCenter);
}

void WTSPImageButton::MouseEnter() {
  over_ = true;
  Invalidate();
  Control::MouseEnter();
}

void WTSPImageButton::MouseLeave() {
  over_ = false;
  pressed_ = false;
  Invalidate();
  Control::MouseLeave();
}

void WTSPImageButton::MouseDown(MouseButton b, int shift, Point p) {
  pressed_ = true;
  Invalidate();
  Control::MouseDown(b, shift, p);
}

void WTSPImageButton::MouseUp(MouseButton b, int shift, Point p) {
  pressed_ = false;
  Invalidate();
  Control::MouseUp(b, shift, p);
}

void WTSPImageButton::SetEnabled(bool enabled) {
  if (!enabled) over_ = pressed_ = false;
  Control::SetEnabled(enabled);
}

}  // namespace quillon::controls
