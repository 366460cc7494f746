/*
 * Stores pixels premultiplied, converting straight colours at Set, Clear and At. A Bitmap either
 * owns its pixels in owned_ or views memory handed to View, and data_ points at one or the other.
 * A copy always owns its pixels. A move keeps a view a view and hands an owned buffer over.
 */
#include "installer/ui/bitmap.h"

#include <algorithm>

namespace quillon::ui {

std::uint32_t Premultiply(Color c) {
  unsigned a = c >> 24;
  if (a == 255) return c;
  if (a == 0) return 0;
  // Rounds to nearest: red 200 at alpha 128 gives (25600 + 127) / 255 = 100.
  unsigned r = (((c >> 16) & 255) * a + 127) / 255;
  unsigned g = (((c >> 8) & 255) * a + 127) / 255;
  unsigned b = ((c & 255) * a + 127) / 255;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

Color Unpremultiply(std::uint32_t p) {
  unsigned a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  // Adding a / 2 rounds, and the clamp keeps a channel that exceeds its alpha in range. Round
  // trips lose a little: 100 at alpha 128 comes back as 199, not 200.
  unsigned r = std::min(255u, (((p >> 16) & 255) * 255 + a / 2) / a);
  unsigned g = std::min(255u, (((p >> 8) & 255) * 255 + a / 2) / a);
  unsigned b = std::min(255u, ((p & 255) * 255 + a / 2) / a);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

Bitmap::Bitmap(int width, int height, Color fill) {
  Own(width, height);
  Clear(fill);
}

Bitmap Bitmap::View(std::uint32_t* pixels, int width, int height) {
  Bitmap b;
  b.data_ = pixels;
  b.width_ = width;
  b.height_ = height;
  return b;
}

void Bitmap::Own(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Negative sizes become 0, and the size_t product keeps large sizes from overflowing int.
  owned_.assign(std::size_t(width_) * std::size_t(height_), 0);
  data_ = owned_.data();
}

Bitmap::Bitmap(const Bitmap& other) { *this = other; }

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this == &other) return *this;
  Own(other.width_, other.height_);
  // Reads width times height pixels from other.data_, so copying a view yields an owned bitmap.
  if (!owned_.empty()) std::copy(other.data_, other.data_ + owned_.size(), owned_.data());
  return *this;
}

Bitmap::Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this == &other) return *this;
  // A view has pixels but no owned_. A moved vector keeps its buffer, so owned_.data() still
  // points at the same pixels.
  bool view = other.owned_.empty() && other.data_ != nullptr;
  owned_ = std::move(other.owned_);
  data_ = view ? other.data_ : owned_.data();
  width_ = other.width_;
  height_ = other.height_;
  other.owned_.clear();
  other.data_ = nullptr;
  other.width_ = other.height_ = 0;
  return *this;
}

Color Bitmap::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return Unpremultiply(row(y)[x]);
}

void Bitmap::Set(int x, int y, Color straight) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  row(y)[x] = Premultiply(straight);
}

void Bitmap::Clear(Color straight) {
  std::uint32_t p = Premultiply(straight);
  std::fill(data_, data_ + std::size_t(width_) * std::size_t(height_), p);
}

Bitmap Bitmap::Crop(const Rect& part) const {
  Rect r = part.Intersect(rect());
  Bitmap out(r.Width(), r.Height());
  for (int y = 0; y < r.Height(); ++y)
    std::copy(row(r.top + y) + r.left, row(r.top + y) + r.right, out.row(y));
  return out;
}

void Bitmap::KeyOut(Color key) {
  std::uint32_t k = key & 0x00FFFFFFu;
  for (std::size_t i = 0, n = std::size_t(width_) * std::size_t(height_); i < n; ++i)
    if ((data_[i] >> 24) == 255 && (data_[i] & 0x00FFFFFFu) == k) data_[i] = 0;
}

void Bitmap::ScaleAlpha(int alpha) {
  unsigned a = unsigned(std::clamp(alpha, 0, 255));
  for (std::size_t i = 0, n = std::size_t(width_) * std::size_t(height_); i < n; ++i) {
    std::uint32_t p = data_[i];
    // Scaling all four premultiplied channels by one factor leaves the straight colour as it was
    // and lowers only alpha.
    unsigned c0 = ((p & 255) * a + 127) / 255;
    unsigned c1 = (((p >> 8) & 255) * a + 127) / 255;
    unsigned c2 = (((p >> 16) & 255) * a + 127) / 255;
    unsigned c3 = ((p >> 24) * a + 127) / 255;
    data_[i] = (c3 << 24) | (c2 << 16) | (c1 << 8) | c0;
  }
}

}  // namespace quillon::ui
