#include "installer/controls/image_scroll.h"

#include <algorithm>
#include <cmath>

namespace quillon::controls {

using namespace ui;

Rect TSPImageScroll::Item::Bounds() const {
  return {int(std::trunc(left)), int(std::trunc(top)), int(std::trunc(right)), int(std::trunc(bottom))};
}

TSPImageScroll::TSPImageScroll() {
  SetBounds(0, 0, 100, 300);
  timer_.SetInterval(speed_);
  timer_.OnTimer = [this] { Tick(); };
}

void TSPImageScroll::SetSpaceImages(int v) {
  // Cells overlapping or running backwards would never fill the strip.
  space_ = std::clamp(v, 0, kMaxSpace);
  Invalidate();
}
void TSPImageScroll::SetMaxImageHeight(int v) {
  cell_ = std::clamp(v, 32, kMaxCell);
  Invalidate();
}
void TSPImageScroll::SetShowGrid(bool on) {
  show_grid_ = on;
  Invalidate();
}
void TSPImageScroll::SetGridLineWidth(int v) {
  if (v <= 0) {
    show_grid_ = false;
    v = 1;
  }
  grid_width_ = std::min(v, 4);
  Invalidate();
}
void TSPImageScroll::SetMargin(int v) {
  margin_ = std::max(0, v);
  Invalidate();
}
void TSPImageScroll::SetScrollSpeed(int v) {
  speed_ = std::clamp(v, 1, 1000);
  timer_.SetInterval(speed_);
}
void TSPImageScroll::SetDrawShadow(bool on) {
  draw_shadow_ = on;
  Invalidate();
}
void TSPImageScroll::SetShadowPieces(std::array<Bitmap, 16> pieces) {
  shadow_ = std::move(pieces);
  Invalidate();
}

void TSPImageScroll::CellRect(int width, int height, int index, double* l, double* t, double* r,
                              double* b) const {
  // A margin of half a cell or more would leave the picture no room at all.
  double h = cell_, m = std::min(margin_, (cell_ - 1) / 2);
  double cell_top = double(index) * (cell_ + space_);
  int half = cell_ / 2;
  if (width <= 0 || height <= 0) {
    *l = m, *r = h - m, *t = cell_top + m, *b = cell_top + h - m;
    return;
  }
  if (width < height) {
    double scale = height / (h - 2 * m);
    *t = cell_top + m;
    *l = std::trunc(half - width / scale / 2);
    *r = std::trunc(width / scale + *l);
    *b = *t + h - 2 * m;
  } else {
    double scale = width / (h - 2 * m);
    *l = m;
    *r = h - m;
    *t = std::trunc(cell_top + half - height / scale / 2);
    *b = std::trunc(height / scale + *t);
  }
}

void TSPImageScroll::AddPicture(const Picture& picture) {
  Item item;
  item.picture = picture;
  item.index = int(items_.size());
  CellRect(picture.width(), picture.height(), item.index, &item.left, &item.top, &item.right, &item.bottom);
  item.top -= shift_;
  item.bottom -= shift_;
  items_.push_back(std::move(item));
  scaled_.emplace_back();
  if (locks_ == 0) Invalidate();
}

void TSPImageScroll::Clear() {
  StopScroll();
  items_.clear();
  scaled_.clear();
  position_ = 0;
  shift_ = 0;
  pressed_ = clicked_ = -1;
  Invalidate();
}

void TSPImageScroll::LockUpdate() { ++locks_; }

void TSPImageScroll::UnlockUpdate() {
  if (locks_ > 0) --locks_;
  if (locks_ == 0) Invalidate();
}

void TSPImageScroll::Scroll(int step) {
  if (timer_.Enabled() || step == 0) return;
  if (step > 0) {
    if (int(std::trunc(position_ + double(Height()) / cell_)) >= int(items_.size())) return;
    down_ = true;
    position_ += 1;
  } else {
    if (position_ <= 0) return;
    down_ = false;
    position_ -= 1;
  }
  step_ = std::abs(step);
  travelled_ = 0;
  timer_.SetEnabled(true);
  if (HostTimers() == nullptr) {
    // Not on a form: no animation, the move happens at once.
    while (timer_.Enabled()) Tick();
  }
}

void TSPImageScroll::StopScroll() { timer_.SetEnabled(false); }

void TSPImageScroll::Tick() {
  int cell = cell_ + space_;
  int move = step_;
  travelled_ += step_;
  if (travelled_ >= cell) {
    move -= travelled_ - cell;  // the overshoot: the whole movement is exactly one cell
    timer_.SetEnabled(false);
  }
  double dy = down_ ? -move : move;
  shift_ -= dy;
  for (Item& item : items_) {
    item.top += dy;
    item.bottom += dy;
  }
  Invalidate();
}

bool TSPImageScroll::FindNext() const { return position_ > 0; }

bool TSPImageScroll::FindFirst() const {
  int visible = cell_ > 0 ? Height() / cell_ : 0;
  return position_ + visible < double(items_.size());
}

const Picture* TSPImageScroll::fPicture(int index) const {
  if (index < 0 || index >= int(items_.size())) return nullptr;
  return &items_[std::size_t(index)].picture;
}

const Bitmap& TSPImageScroll::Scaled(std::size_t i, const Rect& r) {
  Bitmap& cache = scaled_[i];
  if (cache.width() != r.Width() || cache.height() != r.Height())
    cache = Resample(items_[i].picture.bitmap(), r.Width(), r.Height());
  return cache;
}

void TSPImageScroll::PaintShadow(Canvas& canvas, const Rect& r) const {
  const auto& s = shadow_;
  if (s[0].empty()) return;
  int c = s[0].width();  // corner size: the pieces are c x c, the middles c thick
  int e = s[1].width();  // length of the pieces beside the corners
  // Top: corner, after-corner, middle, before-corner; then right, bottom, left the same way.
  canvas.Draw(s[0], r.left - c, r.top - c);
  canvas.Draw(s[1], r.left, r.top - c);
  canvas.StretchDraw(s[2], {r.left + e, r.top - c, r.right - e, r.top});
  canvas.Draw(s[3], r.right - e, r.top - c);
  canvas.Draw(s[4], r.right, r.top - c);
  canvas.Draw(s[5], r.right, r.top);
  canvas.StretchDraw(s[6], {r.right, r.top + e, r.right + c, r.bottom - e});
  canvas.Draw(s[7], r.right, r.bottom - e);
  canvas.Draw(s[8], r.right, r.bottom);
  canvas.Draw(s[9], r.right - e, r.bottom);
  canvas.StretchDraw(s[10], {r.left + e, r.bottom, r.right - e, r.bottom + c});
  canvas.Draw(s[11], r.left, r.bottom);
  canvas.Draw(s[12], r.left - c, r.bottom);
  canvas.Draw(s[13], r.left - c, r.bottom - e);
  canvas.StretchDraw(s[14], {r.left - c, r.top + e, r.left, r.bottom - e});
  canvas.Draw(s[15], r.left - c, r.top);
}

void TSPImageScroll::Paint(Canvas& canvas) {
  if (show_grid_)
    for (int y = 0; y < Height(); y += cell_ + space_)
      canvas.Frame({grid_width_, y, cell_, y + cell_ + 1}, GridColor, grid_width_);
  if (locks_ > 0 || items_.empty()) return;
  int visible = Height() / cell_;
  int first = int(std::trunc(position_));
  int last = std::min(int(std::trunc(position_ + visible)) - 1, int(items_.size()) - 1);
  for (int i = std::max(0, first); i <= last; ++i) {
    Rect r = items_[std::size_t(i)].Bounds();
    if (r.Empty()) continue;
    if (draw_shadow_) PaintShadow(canvas, r);
    canvas.Draw(Scaled(std::size_t(i), r), r.left, r.top);
  }
}

int TSPImageScroll::IndexAt(Point p) const {
  for (const Item& item : items_)
    if (item.Bounds().Contains(p)) return item.index;
  return -1;
}

void TSPImageScroll::MouseDown(MouseButton b, int shift, Point p) {
  if (b == MouseButton::kLeft) pressed_ = IndexAt(p);
  Control::MouseDown(b, shift, p);
}

void TSPImageScroll::MouseUp(MouseButton b, int shift, Point p) {
  Control::MouseUp(b, shift, p);
  if (b != MouseButton::kLeft) return;
  int index = IndexAt(p);
  int pressed = pressed_;
  pressed_ = -1;
  if (index >= 0 && index == pressed && OnImageClick) {
    clicked_ = index;
    OnImageClick(items_[std::size_t(index)].picture, index);
  }
}

void TSPImageScroll::SelectPicture(int index) {
  if (index < 0 || index >= int(items_.size()) || !OnImageClick) return;
  clicked_ = index;
  OnImageClick(items_[std::size_t(index)].picture, index);
}

}  // namespace quillon::controls
