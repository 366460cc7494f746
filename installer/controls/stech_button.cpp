#include "installer/controls/stech_button.h"

#include "installer/controls/slices.h"

namespace quillon::controls {

using namespace ui;

WTSPStechButton::WTSPStechButton() { SetBounds(0, 0, 75, 25); }

void WTSPStechButton::SetLeftPartButton(Bitmap b) {
  left_ = std::move(b);
  corner_radius_ = ui::CornerRadiusOf(left_);
  Invalidate();
}
void WTSPStechButton::SetCenterPartButton(Bitmap b) {
  center_ = std::move(b);
  if (!center_.empty()) SetHeight(center_.height());
  Invalidate();
}
void WTSPStechButton::SetRightPartButton(Bitmap b) {
  right_ = std::move(b);
  Relayout();
  Invalidate();
}
void WTSPStechButton::SetLeftPartButtonMouse(Bitmap b) {
  left_mouse_ = std::move(b);
  Invalidate();
}
void WTSPStechButton::SetCenterPartButtonMouse(Bitmap b) {
  center_mouse_ = std::move(b);
  Invalidate();
}
void WTSPStechButton::SetRightPartButtonMouse(Bitmap b) {
  right_mouse_ = std::move(b);
  Invalidate();
}

void WTSPStechButton::SetLeftPartButtonDisable(Bitmap b) {
  left_disable_ = std::move(b);
  Invalidate();
}
void WTSPStechButton::SetCenterPartButtonDisable(Bitmap b) {
  center_disable_ = std::move(b);
  Invalidate();
}
void WTSPStechButton::SetRightPartButtonDisable(Bitmap b) {
  right_disable_ = std::move(b);
  Invalidate();
}

void WTSPStechButton::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Relayout();
  Invalidate();
}
void WTSPStechButton::SetFontColorNormal(Color c) {
  color_normal_ = c;
  Invalidate();
}
void WTSPStechButton::SetFontColorMouse(Color c) {
  color_mouse_ = c;
  Invalidate();
}
void WTSPStechButton::SetFontColorDisable(Color c) {
  color_disable_ = c;
  Invalidate();
}
void WTSPStechButton::SetTextMargin(int v) {
  text_margin_ = v;
  Relayout();
}
void WTSPStechButton::SetTopMarginText(int v) {
  top_margin_text_ = v;
  Invalidate();
}
void WTSPStechButton::SetRightMargin(int v) {
  right_margin_ = v;
  Invalidate();
}
void WTSPStechButton::SetAutoSize(bool on) {
  auto_size_ = on;
  Relayout();
}
void WTSPStechButton::SetTransparent(bool on) {
  transparent_ = on;
  Invalidate();
}
void WTSPStechButton::SetNearControl(Control* c) {
  near_ = c;
  PlaceNear();
}
void WTSPStechButton::SetNearMovedControl(TNearMoved m) {
  near_moved_ = m;
  PlaceNear();
}

void WTSPStechButton::Relayout() {
  if (!auto_size_ || HostText() == nullptr) return;
  int width = HostText()->Width(GetFont(), caption_) + text_margin_;
  if (width == Width()) return;
  int left = Left();
  switch (align_) {
    case TAligmentPosition::apCenter: left = Left() + Width() / 2 - width / 2; break;
    case TAligmentPosition::apLeft: left = BoundsRect().right - width; break;
    case TAligmentPosition::apRight: break;
  }
  SetBounds(left, Top(), width, Height());
}

void WTSPStechButton::BoundsChanged(const Rect&) { PlaceNear(); }

void WTSPStechButton::PlaceNear() {
  if (near_ == nullptr) return;
  int left = near_moved_ == TNearMoved::nmLeft ? Left() - near_->Width() : BoundsRect().right;
  near_->SetBounds(left, Top(), near_->Width(), near_->Height());
}

void WTSPStechButton::Paint(Canvas& canvas) {
  const bool mouse = ShowsMouseLook();
  const bool disabled = !Enabled();
  auto pick = [&](const Bitmap& normal, const Bitmap& hover, const Bitmap& off) -> const Bitmap& {
    if (disabled && !off.empty()) return off;
    return mouse && !hover.empty() ? hover : normal;
  };
  const Bitmap& l = pick(left_, left_mouse_, left_disable_);
  const Bitmap& c = pick(center_, center_mouse_, center_disable_);
  const Bitmap& r = pick(right_, right_mouse_, right_disable_);
  DrawThreeSliceH(canvas, l, c, r, {0, 0, Width(), Height()});
  if (caption_.empty() || HostText() == nullptr) return;
  TextRenderer& text = *HostText();
  int tw = text.Width(GetFont(), caption_);
  int lh = text.Metrics(GetFont()).line_height;
  int x = !right_.empty() ? (Width() - tw) / 2 : Width() - right_margin_ - tw;
  int y = (Height() - lh) / 2 + top_margin_text_;
  Color color = mouse ? color_mouse_ : color_normal_;
  if (disabled && AlphaOf(color_disable_) != 0) color = color_disable_;
  DrawTextLine(canvas, text, GetFont(), color, caption_, x, y);
}

void WTSPStechButton::MouseEnter() {
  if (Enabled()) {
    over_ = true;
    Invalidate();
  }
  Control::MouseEnter();
}

void WTSPStechButton::MouseLeave() {
  if (Enabled()) {
    over_ = false;
    Invalidate();
  }
  Control::MouseLeave();
}

void WTSPStechButton::MouseDown(MouseButton b, int shift, Point p) {
  pressed_ = true;
  Invalidate();
  Control::MouseDown(b, shift, p);
}

void WTSPStechButton::MouseUp(MouseButton b, int shift, Point p) {
  pressed_ = false;
  Invalidate();
  Control::MouseUp(b, shift, p);
}

}  // namespace quillon::controls
