#include "gui/skin/image.h"

#include <algorithm>
#include <cmath>

namespace gui::skin {

Image::Image(std::string name, int width, int height) {
  texture_.name = std::move(name);
  texture_.width = width;
  texture_.height = height;
  texture_.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
}

Rgba Image::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return {0, 0, 0, 0};
  const std::uint8_t* p = &texture_.rgba[(static_cast<std::size_t>(y) * width() + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  std::uint8_t* p = &texture_.rgba[(static_cast<std::size_t>(y) * width() + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

void Image::FillGradient(int x1, int y1, int x2, int y2, Rgba top, Rgba bottom) {
  const int span = std::max(1, y2 - y1 - 1);
  for (int y = y1; y < y2; ++y) {
    const float t = static_cast<float>(y - y1) / span;
    auto mix = [t](std::uint8_t a, std::uint8_t b) {
      return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
    };
    const Rgba c{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b),
                 mix(top.a, bottom.a)};
    for (int x = x1; x < x2; ++x) Set(x, y, c);
  }
}

void Image::RoundCorners(int x1, int y1, int x2, int y2, int radius) {
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) {
      const float cx = std::clamp(x + 0.5f, x1 + static_cast<float>(radius),
                                  x2 - static_cast<float>(radius));
      const float cy = std::clamp(y + 0.5f, y1 + static_cast<float>(radius),
                                  y2 - static_cast<float>(radius));
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      if (d > radius) {
        Set(x, y, {0, 0, 0, 0});
      } else if (d > radius - 1) {
        Rgba c = Get(x, y);
        c.a = static_cast<std::uint8_t>(c.a * (radius - d));
        Set(x, y, c);
      }
    }
  }
}

void Image::Outline(int x1, int y1, int x2, int y2, Rgba color) {
  for (int x = x1; x < x2; ++x) {
    Set(x, y1, color);
    Set(x, y2 - 1, color);
  }
  for (int y = y1; y < y2; ++y) {
    Set(x1, y, color);
    Set(x2 - 1, y, color);
  }
}

void Image::FillTriangle(float ax, float ay, float bx, float by, float cx, float cy, Rgba color) {
  auto edge = [](float x0, float y0, float x1, float y1, float px, float py) {
    return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
  };
  const float area = edge(ax, ay, bx, by, cx, cy);
  for (int y = 0; y < height(); ++y) {
    for (int x = 0; x < width(); ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float w0 = edge(bx, by, cx, cy, px, py) * area;
      const float w1 = edge(cx, cy, ax, ay, px, py) * area;
      const float w2 = edge(ax, ay, bx, by, px, py) * area;
      if (w0 >= 0 && w1 >= 0 && w2 >= 0) Set(x, y, color);
    }
  }
}

}  // namespace gui::skin
