#include "gamesim/frame/rasteriser.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb/stb_image_write.h>

namespace gamesim {
namespace {

struct Colour {
  float r, g, b, a;
};

Colour FromArgb(std::uint32_t c) {
  return {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f,
          (c >> 24) / 255.0f};
}

Colour Texel(const RasterImage& image, int x, int y) {
  x = ((x % image.width) + image.width) % image.width;
  y = ((y % image.height) + image.height) % image.height;
  const std::uint8_t* p = image.rgba + (static_cast<std::size_t>(y) * image.width + x) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Colour Sample(const RasterImage& image, float u, float v, bool bilinear) {
  const float x = u * image.width - 0.5f;
  const float y = v * image.height - 0.5f;
  if (!bilinear) {
    return Texel(image, static_cast<int>(std::floor(u * image.width)),
                 static_cast<int>(std::floor(v * image.height)));
  }
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  const Colour a = Texel(image, x0, y0), b = Texel(image, x0 + 1, y0);
  const Colour c = Texel(image, x0, y0 + 1), d = Texel(image, x0 + 1, y0 + 1);
  auto lerp = [](float p, float q, float t) { return p + (q - p) * t; };
  auto mix = [&](float Colour::*m) {
    return lerp(lerp(a.*m, b.*m, fx), lerp(c.*m, d.*m, fx), fy);
  };
  return {mix(&Colour::r), mix(&Colour::g), mix(&Colour::b), mix(&Colour::a)};
}

// The renderer's blend factors.
Colour Factor(int factor, const Colour& src, const Colour& dst) {
  switch (factor) {
    case 1: return {0, 0, 0, 0};
    case 2: return {1, 1, 1, 1};
    case 3: return src;
    case 4: return {1 - src.r, 1 - src.g, 1 - src.b, 1 - src.a};
    case 5: return {src.a, src.a, src.a, src.a};
    case 6: return {1 - src.a, 1 - src.a, 1 - src.a, 1 - src.a};
    case 7: return {dst.a, dst.a, dst.a, dst.a};
    case 8: return {1 - dst.a, 1 - dst.a, 1 - dst.a, 1 - dst.a};
    case 9: return dst;
    case 10: return {1 - dst.r, 1 - dst.g, 1 - dst.b, 1 - dst.a};
    default: return {1, 1, 1, 1};
  }
}

class Canvas {
 public:
  Canvas(int width, int height, std::uint32_t background)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {
    const Colour c{((background >> 24) & 0xFF) / 255.0f, ((background >> 16) & 0xFF) / 255.0f,
                   ((background >> 8) & 0xFF) / 255.0f, (background & 0xFF) / 255.0f};
    std::fill(pixels_.begin(), pixels_.end(), c);
  }

  void Triangle(const DrawnShape& shape, const ScreenVertex& a, const ScreenVertex& b,
                const ScreenVertex& c, const RasterImage* texture) {
    const float area = Edge(a, b, c.x, c.y);
    if (area == 0) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    const Colour ca = FromArgb(a.color), cb = FromArgb(b.color), cc = FromArgb(c.color);
    const bool blend = shape.vertex_alpha != 0 || (texture != nullptr && texture->has_alpha);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        float w0 = Edge(b, c, px, py) / area;
        float w1 = Edge(c, a, px, py) / area;
        float w2 = Edge(a, b, px, py) / area;
        // Pixel centres on a shared edge belong to one triangle: the half-open rule on w.
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        if ((w0 == 0 && !Owns(b, c, area)) || (w1 == 0 && !Owns(c, a, area)) ||
            (w2 == 0 && !Owns(a, b, area))) {
          continue;
        }
        Colour src{ca.r * w0 + cb.r * w1 + cc.r * w2, ca.g * w0 + cb.g * w1 + cc.g * w2,
                   ca.b * w0 + cb.b * w1 + cc.b * w2, ca.a * w0 + cb.a * w1 + cc.a * w2};
        if (texture != nullptr) {
          const float u = a.u * w0 + b.u * w1 + c.u * w2;
          const float v = a.v * w0 + b.v * w1 + c.v * w2;
          const Colour t = Sample(*texture, u, v, shape.filter != 0);
          src = {src.r * t.r, src.g * t.g, src.b * t.b, src.a * t.a};
        }
        Colour& dst = pixels_[static_cast<std::size_t>(y) * width_ + x];
        if (!blend) {
          dst = {src.r, src.g, src.b, 1};
          continue;
        }
        const Colour fs = Factor(shape.source_blend, src, dst);
        const Colour fd = Factor(shape.destination_blend, src, dst);
        dst = {std::min(1.0f, src.r * fs.r + dst.r * fd.r),
               std::min(1.0f, src.g * fs.g + dst.g * fd.g),
               std::min(1.0f, src.b * fs.b + dst.b * fd.b), 1};
      }
    }
  }

  Picture ToPicture() const {
    Picture picture{width_, height_, {}};
    picture.rgba.reserve(pixels_.size() * 4);
    for (const Colour& c : pixels_) {
      for (float channel : {c.r, c.g, c.b, c.a}) {
        picture.rgba.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)));
      }
    }
    return picture;
  }

 private:
  static float Edge(const ScreenVertex& p, const ScreenVertex& q, float x, float y) {
    return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
  }
  // Top-left style tie break, made independent of the triangle's winding.
  static bool Owns(const ScreenVertex& p, const ScreenVertex& q, float area) {
    const float dx = (q.x - p.x) * (area > 0 ? 1 : -1);
    const float dy = (q.y - p.y) * (area > 0 ? 1 : -1);
    return dy < 0 || (dy == 0 && dx > 0);
  }

  int width_;
  int height_;
  std::vector<Colour> pixels_;
};

}  // namespace

std::uint32_t Picture::At(int x, int y) const {
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

Picture Rasterise(const std::vector<DrawnShape>& shapes, int width, int height,
                  const RasterLookup& lookup, std::uint32_t background) {
  Canvas canvas(width, height, background);
  for (const DrawnShape& shape : shapes) {
    const RasterImage* texture = shape.raster != 0 ? lookup(shape.raster) : nullptr;
    const std::vector<ScreenVertex>& v = shape.vertices;
    const std::size_t n = v.size();
    if (shape.type == 5) {
      for (std::size_t i = 1; i + 1 < n; ++i) canvas.Triangle(shape, v[0], v[i], v[i + 1], texture);
    } else if (shape.type == 4) {
      for (std::size_t i = 0; i + 2 < n; ++i) canvas.Triangle(shape, v[i], v[i + 1], v[i + 2], texture);
    } else if (shape.type == 3) {
      for (std::size_t i = 0; i + 2 < n; i += 3) canvas.Triangle(shape, v[i], v[i + 1], v[i + 2], texture);
    }
  }
  return canvas.ToPicture();
}

bool WritePng(const Picture& picture, const std::string& path) {
  return stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                        picture.width * 4) != 0;
}

}  // namespace gamesim
