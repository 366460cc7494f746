#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gamesim/frame/frame_shapes.h"

namespace gamesim {

// An RGBA picture of the screen.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  std::uint32_t At(int x, int y) const;  // 0xRRGGBBAA
};

// A raster's pixels as the rasteriser samples them: RGBA rows from the top.
struct RasterImage {
  int width = 0;
  int height = 0;
  const std::uint8_t* rgba = nullptr;
  bool has_alpha = true;
};

// The image behind a raster value, or null for none (drawn untextured).
using RasterLookup = std::function<const RasterImage*(std::uintptr_t raster)>;

// Draws the shapes in order over `background` the way the game's renderer would: triangles of
// fans, strips and lists, vertex colours interpolated and multiplied with the texture (nearest
// sampling for filter 0, bilinear otherwise, wrapping), blended by the shape's source and
// destination factors when vertex alpha is on or the texture has alpha. Pixel centres at .5.
Picture Rasterise(const std::vector<DrawnShape>& shapes, int width, int height,
                  const RasterLookup& lookup, std::uint32_t background = 0x303840FF);

// Writes the picture as a PNG file; false when it cannot be written.
bool WritePng(const Picture& picture, const std::string& path);

}  // namespace gamesim
