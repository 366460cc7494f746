/*
 * Carries Control's state setters and its default input handlers. Each setter returns early when
 * the value is unchanged. Repaint requests go to host_ only when the control is placed (host_
 * non-null), and Invalidate also requires it to be visible. Input methods raise the matching
 * optional std::function event when it is set.
 */
#include "installer/ui/control.h"

namespace quillon::ui {

Control::Control() = default;

Control::~Control() {
  // This lets the surface drop any mouse or focus reference to a control that is being destroyed.
  if (host_ != nullptr) host_->ControlGone(this);
}

void Control::SetBounds(int left, int top, int width, int height) {
  // Negative widths and heights are clamped to 0.
  Rect r = Rect::FromSize(left, top, std::max(0, width), std::max(0, height));
  if (r == bounds_) return;
  Rect old = bounds_;
  // Both the old and the new area are invalidated, so the vacated pixels are repainted as well as
  // the newly covered ones.
  if (host_ != nullptr && visible_) host_->InvalidateRect(old);
  bounds_ = r;
  if (host_ != nullptr && visible_) host_->InvalidateRect(bounds_);
  BoundsChanged(old);
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (host_ == nullptr) return;
  // The area is repainted on both showing and hiding.
  host_->InvalidateRect(bounds_);
  if (!visible) host_->ControlGone(this);
}

void Control::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Invalidate();
}

void Control::SetFont(const Font& font) {
  font_ = font;
  FontChanged();
  Invalidate();
}

void Control::Invalidate() {
  if (host_ != nullptr && visible_) host_->InvalidateRect(bounds_);
}

void Control::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(*this);
}
void Control::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(*this);
}
void Control::MouseDown(MouseButton b, int shift, Point p) {
  if (OnMouseDown) OnMouseDown(*this, b, shift, p.x, p.y);
}
void Control::MouseMove(int shift, Point p) {
  if (OnMouseMove) OnMouseMove(*this, shift, p.x, p.y);
}
void Control::MouseUp(MouseButton b, int shift, Point p) {
  if (OnMouseUp) OnMouseUp(*this, b, shift, p.x, p.y);
}
void Control::Click() {
  if (OnClick) OnClick(*this);
}
void Control::DblClick() {
  if (OnDblClick) OnDblClick(*this);
}
bool Control::MouseWheel(int delta, int shift, Point p) {
  return OnMouseWheel ? OnMouseWheel(*this, delta, shift, p.x, p.y) : false;
}

bool Control::KeyDown(int key, int) {
  // Other keys return false and are left to the caller; `shift` is ignored.
  if (key != kKeySpace && key != kKeyEnter) return false;
  Click();
  return true;
}

}  // namespace quillon::ui
