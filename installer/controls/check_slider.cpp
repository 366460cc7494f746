#include "installer/controls/check_slider.h"

#include "installer/controls/slices.h"

namespace quillon::controls {

using namespace ui;

WTSPCheckSlider::WTSPCheckSlider() { SetBounds(0, 0, 160, 28); }

void WTSPCheckSlider::SetCaptionLeft(std::string c) {
  caption_left_ = std::move(c);
  Invalidate();
}
void WTSPCheckSlider::SetCaptionRight(std::string c) {
  caption_right_ = std::move(c);
  Invalidate();
}
void WTSPCheckSlider::SetEnabledPosition(TEnabledPosition p) {
  position_ = p;
  Invalidate();
}
void WTSPCheckSlider::SetAlignPosition(TAligmentPosition a) {
  align_ = a;
  Invalidate();
}
void WTSPCheckSlider::SetTextMargin(int v) {
  text_margin_ = v;
  Invalidate();
}
void WTSPCheckSlider::SetPictures(Pictures p) {
  pictures_ = std::move(p);
  Invalidate();
}

Rect WTSPCheckSlider::PartRect(int part) const {
  int mid = Width() / 2;
  return part == 0 ? Rect{0, 0, mid, Height()} : Rect{mid, 0, Width(), Height()};
}

int WTSPCheckSlider::PartAt(Point p) const {
  if (!Rect{0, 0, Width(), Height()}.Contains(p)) return -1;
  return PartRect(0).Contains(p) ? 0 : 1;
}

void WTSPCheckSlider::Paint(Canvas& canvas) {
  const Pictures& P = pictures_;
  bool left_on = position_ == TEnabledPosition::epLeft;
  auto pick = [](bool mouse, const Bitmap& hover, const Bitmap& normal) -> const Bitmap& {
    return mouse && !hover.empty() ? hover : normal;
  };
  // The half that is not selected shows its mouse look under the pointer.
  bool left_mouse = !left_on && hover_ == 0;
  bool right_mouse = left_on && hover_ == 1;
  Rect lr = PartRect(0), rr = PartRect(1);
  if (left_on) {
    DrawThreeSliceH(canvas, P.LEnabled1, P.LEnabledCenter, P.LEnabled2, lr);
    DrawThreeSliceH(canvas, pick(right_mouse, P.RDisableMouse1, P.RDisable1),
                    pick(right_mouse, P.DisableCenterMouse, P.DisableCenter), P.REnabled2, rr);
  } else {
    DrawThreeSliceH(canvas, P.LEnabled1, pick(left_mouse, P.DisableCenterMouse, P.DisableCenter),
                    pick(left_mouse, P.LDisableMouse2, P.LDisable2), lr);
    DrawThreeSliceH(canvas, P.REnabled1, P.REnabledCenter, P.REnabled2, rr);
  }
  if (HostText() == nullptr) return;
  HAlign h = align_ == TAligmentPosition::apLeft    ? HAlign::kLeft
             : align_ == TAligmentPosition::apRight ? HAlign::kRight
                                                    : HAlign::kCenter;
  Color normal = GetFont().color;
  DrawTextAligned(canvas, *HostText(), GetFont(), left_on ? color_selected_ : normal, caption_left_,
                  {lr.left + text_margin_, lr.top, lr.right - text_margin_, lr.bottom}, h, VAlign::kCenter);
  DrawTextAligned(canvas, *HostText(), GetFont(), left_on ? normal : color_selected_, caption_right_,
                  {rr.left + text_margin_, rr.top, rr.right - text_margin_, rr.bottom}, h, VAlign::kCenter);
}

Cursor WTSPCheckSlider::CursorAt(Point p) const {
  int part = PartAt(p);
  bool choosable = (part == 0 && position_ == TEnabledPosition::epRight) ||
                   (part == 1 && position_ == TEnabledPosition::epLeft);
  return choosable ? Cursor::kHand : cursor;
}

void WTSPCheckSlider::MouseDown(MouseButton b, int shift, Point p) {
  if (b == MouseButton::kLeft) {
    TEnabledPosition next = PartRect(0).Contains(p) ? TEnabledPosition::epLeft : TEnabledPosition::epRight;
    changed_ = next != position_;
    SetEnabledPosition(next);
  }
  Control::MouseDown(b, shift, p);
}

void WTSPCheckSlider::MouseMove(int shift, Point p) {
  int part = PartAt(p);
  if (part != hover_) {
    hover_ = part;
    Invalidate();
  }
  Control::MouseMove(shift, p);
}

void WTSPCheckSlider::MouseLeave() {
  hover_ = -1;
  Invalidate();
  Control::MouseLeave();
}

void WTSPCheckSlider::Click() {
  // Only a press that changed the position counts as a click.
  if (!changed_) return;
  changed_ = false;
  Control::Click();
}

}  // namespace quillon::controls
