#pragma once
#include <cstdint>
#include <vector>

#include "installer/ui/color.h"
#include "installer/ui/geometry.h"

namespace quillon::ui {

// 32-bit pixels with premultiplied alpha, 0xAARRGGBB in a uint32 (bytes B, G, R, A in memory:
// the layout of a top-down 32-bit DIB, so a Windows back buffer can share it).
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Color fill = kTransparent);
  // Views pixels owned elsewhere (a DIB section); the owner outlives the view.
  static Bitmap View(std::uint32_t* pixels, int width, int height);

  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;

  int width() const { return width_; }
  int height() const { return height_; }
  Size size() const { return {width_, height_}; }
  Rect rect() const { return {0, 0, width_, height_}; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }

  std::uint32_t* row(int y) { return data_ + std::size_t(y) * std::size_t(width_); }
  const std::uint32_t* row(int y) const { return data_ + std::size_t(y) * std::size_t(width_); }
  std::uint32_t* data() { return data_; }
  const std::uint32_t* data() const { return data_; }

  // Straight-alpha colour of one pixel (0 outside the bitmap).
  Color At(int x, int y) const;
  void Set(int x, int y, Color straight);
  // Fills every pixel (straight colour).
  void Clear(Color straight);

  // A copy of a part (clipped to the bitmap).
  Bitmap Crop(const Rect& part) const;
  // Pixels of exactly `key` (alpha ignored) become fully transparent.
  void KeyOut(Color key);
  // Every pixel's alpha scaled by alpha / 255.
  void ScaleAlpha(int alpha);

 private:
  void Own(int width, int height);

  std::vector<std::uint32_t> owned_;
  std::uint32_t* data_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// Premultiplied <-> straight conversions of one pixel.
std::uint32_t Premultiply(Color straight);
Color Unpremultiply(std::uint32_t premultiplied);

}  // namespace quillon::ui
