#include "installer/ui/surface.h"

#include <algorithm>

namespace quillon::ui {

Surface::Surface(TextRenderer* text, TimerService* timers) : text_(text), timers_(timers) {}

Surface::~Surface() {
  // Controls may stop timers or ask for repaints while they go.
  for (auto& c : controls_) c->host_ = nullptr;
  controls_.clear();
}

void Surface::SetClientSize(Size size) {
  size_ = size;
  InvalidateRect({0, 0, size.width, size.height});
}

void Surface::SetScale(DpiScale scale) {
  scale_ = scale;
  InvalidateRect({0, 0, size_.width, size_.height});
}

void Surface::SetColor(Color color) {
  color_ = color;
  InvalidateRect({0, 0, size_.width, size_.height});
}

void Surface::SetBackground(Bitmap picture) {
  background_ = std::move(picture);
  InvalidateRect({0, 0, size_.width, size_.height});
}

void Surface::SetBackgroundEdge(int columns) {
  background_edge_ = std::max(columns, 0);
  InvalidateRect({0, 0, size_.width, size_.height});
}

Control* Surface::Add(std::unique_ptr<Control> control) {
  Control* raw = control.get();
  raw->host_ = this;
  controls_.push_back(std::move(control));
  raw->Placed();
  raw->Invalidate();
  return raw;
}

void Surface::Remove(Control* control) {
  auto it = std::find_if(controls_.begin(), controls_.end(),
                         [&](const auto& c) { return c.get() == control; });
  if (it == controls_.end()) return;
  InvalidateRect(control->BoundsRect());
  ControlGone(control);
  (*it)->host_ = nullptr;
  controls_.erase(it);
}

void Surface::BringToFront(Control* control) {
  auto it = std::find_if(controls_.begin(), controls_.end(),
                         [&](const auto& c) { return c.get() == control; });
  if (it == controls_.end() || it + 1 == controls_.end()) return;
  std::unique_ptr<Control> c = std::move(*it);
  controls_.erase(it);
  controls_.push_back(std::move(c));
  control->Invalidate();
}

Control* Surface::Find(std::string_view name) const {
  for (const auto& c : controls_)
    if (c->name == name) return c.get();
  return nullptr;
}

Control* Surface::ControlAt(Point p, bool allow_disabled) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    Control* c = it->get();
    if (!c->Visible() || (!allow_disabled && !c->Enabled())) continue;
    if (c->BoundsRect().Contains(p) && c->HitTest(Local(c, p))) return c;
  }
  return nullptr;
}

void Surface::UpdateHover(Point p) {
  Control* now = ControlAt(p, true);
  if (now == hovered_) return;
  Control* old = hovered_;
  hovered_ = now;
  if (old != nullptr) old->MouseLeave();
  if (now != nullptr && hovered_ == now) now->MouseEnter();
}

void Surface::UpdateHintAndCursor(Point p) {
  Control* c = captured_ != nullptr ? captured_ : hovered_;
  Cursor cursor = c != nullptr ? c->CursorAt(Local(c, p)) : Cursor::kDefault;
  if (!cursor_ || *cursor_ != cursor) {
    cursor_ = cursor;
    if (OnCursor) OnCursor(cursor);
  }
  std::string hint = (hovered_ != nullptr && hovered_->show_hint) ? hovered_->HintAt(Local(hovered_, p)) : "";
  if (hint != hint_) {
    hint_ = hint;
    if (OnHint) OnHint(hint);
  }
}

void Surface::MouseMove(Point p, int shift) {
  UpdateHover(p);
  if (captured_ != nullptr) {
    captured_->MouseMove(shift, Local(captured_, p));
  } else if (background_held_ || hovered_ == nullptr || !hovered_->Enabled() ||
             hovered_->drags_window) {
    if (hovered_ != nullptr && hovered_->Enabled() && hovered_->drags_window)
      hovered_->MouseMove(shift, Local(hovered_, p));
    if (OnBackgroundMouseMove) OnBackgroundMouseMove(p, shift);
  } else {
    hovered_->MouseMove(shift, Local(hovered_, p));
  }
  UpdateHintAndCursor(p);
}

void Surface::MouseDown(MouseButton button, Point p, int shift) {
  UpdateHover(p);
  Control* target = ControlAt(p, false);
  if (captured_ != nullptr) target = captured_;  // a second button while one is held
  if (target != nullptr && !target->drags_window) {
    bool first = captured_ == nullptr;
    captured_ = target;
    if (first) click_pending_ = button == MouseButton::kLeft && !(shift & kDouble);
    if (button == MouseButton::kLeft && (shift & kDouble)) target->DblClick();
    // The handlers may hide or remove the control.
    if (captured_ == target) target->MouseDown(button, shift, Local(target, p));
  } else {
    if (target != nullptr) target->MouseDown(button, shift, Local(target, p));
    if (!background_held_) background_held_ = button;
    if (OnBackgroundMouseDown) OnBackgroundMouseDown(button, p, shift);
  }
  UpdateHintAndCursor(p);
}

void Surface::MouseUp(MouseButton button, Point p, int shift) {
  if (captured_ != nullptr) {
    Control* c = captured_;
    bool click = click_pending_ && button == MouseButton::kLeft;
    captured_ = nullptr;
    click_pending_ = false;
    c->MouseUp(button, shift, Local(c, p));
    // Still there (a handler may have removed it) and released over itself: a click.
    bool alive = std::any_of(controls_.begin(), controls_.end(), [&](const auto& o) { return o.get() == c; });
    if (click && alive && c->Visible() && c->Enabled() && c->BoundsRect().Contains(p) &&
        c->HitTest(Local(c, p)))
      c->Click();
  } else {
    Control* target = ControlAt(p, false);
    if (target != nullptr && target->drags_window) target->MouseUp(button, shift, Local(target, p));
    if (background_held_ == button) background_held_.reset();
    if (OnBackgroundMouseUp) OnBackgroundMouseUp(button, p, shift);
  }
  UpdateHover(p);
  UpdateHintAndCursor(p);
}

void Surface::MouseLeft() {
  if (captured_ != nullptr) return;  // still ours until the button comes up
  Control* old = hovered_;
  hovered_ = nullptr;
  if (old != nullptr) old->MouseLeave();
  if (!hint_.empty()) {
    hint_.clear();
    if (OnHint) OnHint(hint_);
  }
}

void Surface::CaptureLost() {
  background_held_.reset();
  if (captured_ == nullptr) return;
  Control* c = captured_;
  captured_ = nullptr;
  click_pending_ = false;
  c->MouseLeave();
  if (hovered_ == c) hovered_ = nullptr;
}

bool Surface::MouseWheel(int delta, Point p, int shift) {
  Control* c = ControlAt(p, false);
  return c != nullptr && c->MouseWheel(delta, shift, Local(c, p));
}

Control* Surface::Focused() const {
  if (focused_ == nullptr || !focused_->TakesFocus()) return nullptr;
  return focused_;
}

void Surface::SetFocus(Control* control) {
  if (control == focused_) return;
  InvalidateFocusRing();
  Control* old = focused_;
  focused_ = control;
  InvalidateFocusRing();
  if (old != nullptr) old->FocusChanged(false);
  if (control != nullptr && focused_ == control) control->FocusChanged(true);
}

void Surface::SetFocusColor(Color color) {
  focus_color_ = color;
  InvalidateFocusRing();
}

Rect Surface::FocusRing() const {
  const Control* c = Focused();
  return c != nullptr ? c->BoundsRect().Inflate(kFocusRingGap + 1) : Rect{};
}

int Surface::FocusRingRadius() const {
  const Control* c = Focused();
  return c != nullptr && c->CornerRadius() > 0 ? c->CornerRadius() + kFocusRingGap + 1 : 0;
}

void Surface::InvalidateFocusRing() {
  InvalidateRect(FocusRing());
  InvalidateRect(painted_ring_);
}

bool Surface::KeyDown(int key, int shift) {
  if (key == kKeyTab && !(shift & (kCtrl | kAlt))) {
    std::vector<Control*> stops;
    for (const auto& c : controls_)
      if (c->tab_order >= 0 && c->TakesFocus()) stops.push_back(c.get());
    if (stops.empty()) return false;
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Control* a, const Control* b) { return a->tab_order < b->tab_order; });
    const bool back = (shift & kShift) != 0;
    auto at = std::find(stops.begin(), stops.end(), Focused());
    std::size_t next = 0;
    if (at == stops.end()) {
      next = back ? stops.size() - 1 : 0;
    } else {
      const std::size_t i = std::size_t(at - stops.begin());
      next = back ? (i + stops.size() - 1) % stops.size() : (i + 1) % stops.size();
    }
    SetFocus(stops[next]);
    return true;
  }
  Control* c = Focused();
  return c != nullptr && c->KeyDown(key, shift);
}

void Surface::InvalidateRect(const Rect& area) {
  Rect r = area;
  // The ring lies outside its control: what repaints the control repaints the ring too.
  for (const Rect& ring : {painted_ring_, FocusRing()})
    if (!ring.Empty() && !ring.Intersect(r).Empty()) r = r.Union(ring);
  r = r.Intersect({0, 0, size_.width, size_.height});
  if (r.Empty()) return;
  dirty_ = dirty_.Union(r);
  if (OnInvalidate) OnInvalidate(r);
}

void Surface::PaintBackground(Canvas& canvas, const Rect& area) {
  canvas.Replace(area, color_);
  if (background_.empty()) return;
  const int width = background_.width();
  const int edge = std::min(background_edge_, size_.width);
  if (edge == 0 || size_.width >= width) {
    canvas.Draw(background_, 0, 0);
    return;
  }
  const int cut = size_.width - edge;
  canvas.DrawPart(background_, {0, 0, cut, background_.height()}, 0, 0);
  canvas.DrawPart(background_, {width - edge, 0, width, background_.height()}, cut, 0);
}

void Surface::ControlGone(Control* control) {
  if (hovered_ == control) hovered_ = nullptr;
  if (focused_ == control) SetFocus(nullptr);
  if (captured_ == control) {
    captured_ = nullptr;
    click_pending_ = false;
  }
}

void Surface::Render(Bitmap& target, const Rect& area, std::vector<Rect>* text_areas) {
  RenderAt(target, area, scale_, text_areas);
}

void Surface::RenderAt(Bitmap& target, const Rect& area, DpiScale scale, std::vector<Rect>* text_areas) {
  Rect clip = area.Intersect({0, 0, size_.width, size_.height}).Intersect(scale.Covering(target.rect()));
  if (clip.Empty()) return;
  Canvas canvas(target, scale);
  canvas.IntersectClip(clip);
  PaintBackground(canvas, clip);
  canvas.RecordMasksInto(text_areas);
  for (const auto& c : controls_) {
    if (!c->Visible()) continue;
    Rect r = c->BoundsRect().Intersect(clip);
    if (r.Empty()) continue;
    Canvas::Saved saved(canvas);
    canvas.IntersectClip(c->BoundsRect());
    canvas.Translate(c->Left(), c->Top());
    c->Paint(canvas);
  }
  painted_ring_ = FocusRing();
  if (!painted_ring_.Empty()) canvas.RoundFrame(painted_ring_, FocusRingRadius(), focus_color_);
}

Bitmap Surface::RenderAll(std::vector<Rect>* text_areas) {
  Size screen = scale_.ToScreen(size_);
  Bitmap b(screen.width, screen.height);
  Render(b, {0, 0, size_.width, size_.height}, text_areas);
  return b;
}

}  // namespace quillon::ui
