#include "installer/controls/check_box.h"

namespace quillon::controls {

using namespace ui;

WTSPCheckBox::WTSPCheckBox() { SetBounds(0, 0, 20, 20); }

void WTSPCheckBox::SetSkin(Bitmap strip) {
  skin_ = std::move(strip);
  corner_radius_ = 0;
  if (!skin_.empty()) {
    SetBounds(Left(), Top(), skin_.width(), skin_.height() / 6);
    corner_radius_ = ui::CornerRadiusOf(skin_.Crop({0, 0, skin_.width(), skin_.height() / 6}));
  }
  Invalidate();
}

void WTSPCheckBox::SetChecked(bool on) {
  checked_ = on;
  Invalidate();
}

void WTSPCheckBox::SetMouse(bool on) {
  if (on == mouse_) return;
  mouse_ = on;
  Invalidate();
}

int WTSPCheckBox::Frame() const {
  int c = checked_ ? 1 : 0;
  if (!Enabled()) return 4 + c;
  if (mouse_) return 2 + c;
  return c;
}

void WTSPCheckBox::Paint(Canvas& canvas) {
  if (design_mode) canvas.DashedFrame({0, 0, Width(), Height()}, kBlack);
  if (skin_.empty()) return;
  canvas.Draw(skin_, 0, -Frame() * (skin_.height() / 6));
}

void WTSPCheckBox::MouseEnter() {
  SetMouse(true);
  Control::MouseEnter();
}

void WTSPCheckBox::MouseMove(int shift, Point p) {
  SetMouse(Rect{0, 0, Width(), Height()}.Contains(p));
  Control::MouseMove(shift, p);
}

void WTSPCheckBox::MouseLeave() {
  SetMouse(false);
  Control::MouseLeave();
}

void WTSPCheckBox::Click() {
  checked_ = !checked_;
  Control::Click();
  Invalidate();
}

}  // namespace quillon::controls
