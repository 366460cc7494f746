#include "gamesim/frame/rasteriser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace gamesim {
namespace {

ScreenVertex V(float x, float y, std::uint32_t color, float u = 0, float v = 0) {
  return {x, y, 0, 3.33f, color, u, v};
}

DrawnShape Quad(float x1, float y1, float x2, float y2, std::uint32_t color,
                std::uintptr_t raster = 0) {
  return {5,
          {V(x1, y1, color, 0, 0), V(x2, y1, color, 1, 0), V(x2, y2, color, 1, 1),
           V(x1, y2, color, 0, 1)},
          raster, 1, 5, 6, 0};
}

const RasterLookup kNoTextures = [](std::uintptr_t) -> const RasterImage* { return nullptr; };

TEST(RasteriserTest, AFanCoversItsPixelsOnceWithBlending) {
  // Half-transparent white over black: a pixel drawn twice along the diagonal would be lighter.
  const Picture p = Rasterise({Quad(1, 1, 4, 3, 0x80FFFFFF)}, 6, 5, kNoTextures, 0x000000FF);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
      EXPECT_EQ(p.At(x, y), inside ? 0x808080FFu : 0x000000FFu) << x << "," << y;
    }
  }
}

TEST(RasteriserTest, TexturesAreSampledAndMultipliedByTheVertexColour) {
  const std::uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255,
                                 0, 0, 255, 255, 255, 255, 255, 0};
  const RasterImage image{2, 2, texels, true};
  const RasterLookup lookup = [&](std::uintptr_t r) { return r == 7 ? &image : nullptr; };
  DrawnShape quad = Quad(0, 0, 4, 4, 0xFF808080, 7);
  const Picture p = Rasterise({quad}, 4, 4, lookup, 0x102030FF);
  EXPECT_EQ(p.At(0, 0), 0x800000FFu);
  EXPECT_EQ(p.At(3, 0), 0x008000FFu);
  EXPECT_EQ(p.At(0, 3), 0x000080FFu);
  EXPECT_EQ(p.At(3, 3), 0x102030FFu) << "a transparent texel leaves what is under it";
}

TEST(RasteriserTest, VertexColoursAreInterpolatedAndOpaqueShapesReplace) {
  DrawnShape quad = {5,
                     {V(0, 0, 0xFF000000), V(10, 0, 0xFFFF0000), V(10, 1, 0xFFFF0000),
                      V(0, 1, 0xFF000000)},
                     0, 0, 2, 1, 0};
  const Picture p = Rasterise({quad}, 10, 1, kNoTextures, 0xFFFFFFFF);
  EXPECT_EQ(p.At(0, 0) >> 24, 13u);   // 0.5 / 10 of the way
  EXPECT_EQ(p.At(9, 0) >> 24, 242u);
  EXPECT_EQ(p.At(5, 0) & 0x00FFFF00u, 0u);
}

TEST(RasteriserTest, WritesAPngThatReadsBack) {
  const Picture p = Rasterise({Quad(0, 0, 2, 1, 0xFF00FF00)}, 3, 2, kNoTextures, 0x000000FF);
  const std::string path =
      (std::filesystem::temp_directory_path() / "gamesim_frame_test.png").string();
  ASSERT_TRUE(WritePng(p, path));
  int w = 0, h = 0, n = 0;
  unsigned char* read = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(std::vector<std::uint8_t>(read, read + 24), p.rgba);
  stbi_image_free(read);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace gamesim

