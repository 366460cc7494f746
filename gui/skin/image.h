#pragma once
#include <cstdint>
#include <string>

#include "gui/txd/txd.h"

namespace gui::skin {

struct Rgba {
  std::uint8_t r, g, b, a;
};

// A texture being drawn: RGBA pixels, painted with a few shapes.
class Image {
 public:
  Image(std::string name, int width, int height);

  int width() const { return texture_.width; }
  int height() const { return texture_.height; }
  Rgba Get(int x, int y) const;  // transparent outside the picture
  void Set(int x, int y, Rgba color);
  // Pixels of [x1, x2) x [y1, y2), colour blended from `top` to `bottom` down the rectangle.
  void FillGradient(int x1, int y1, int x2, int y2, Rgba top, Rgba bottom);
  void Fill(int x1, int y1, int x2, int y2, Rgba color) { FillGradient(x1, y1, x2, y2, color, color); }
  // Makes the pixels outside a rounded rectangle transparent.
  void RoundCorners(int x1, int y1, int x2, int y2, int radius);
  // A one-pixel outline of [x1, x2) x [y1, y2).
  void Outline(int x1, int y1, int x2, int y2, Rgba color);
  // A filled triangle (pixel centres inside).
  void FillTriangle(float ax, float ay, float bx, float by, float cx, float cy, Rgba color);

  txd::Texture& texture() { return texture_; }

 private:
  txd::Texture texture_;
};

}  // namespace gui::skin
