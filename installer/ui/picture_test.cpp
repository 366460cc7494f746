#include "installer/ui/picture.h"

#include <gtest/gtest.h>

#include <algorithm>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace quillon::ui {
namespace {

void Put16(std::vector<std::uint8_t>& v, unsigned x) {
  v.push_back(std::uint8_t(x));
  v.push_back(std::uint8_t(x >> 8));
}
void Put32(std::vector<std::uint8_t>& v, unsigned x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

// A GIF of `frames` frames, each w x h of one palette index (0..3), with 30 ms delays. The
// LZW stream clears its table before every pixel, so every code is 3 bits.
std::vector<std::uint8_t> MakeGif(int w, int h, const std::vector<int>& frames, int frame_w = 0, int frame_h = 0) {
  if (frame_w == 0) frame_w = w, frame_h = h;
  std::vector<std::uint8_t> g = {'G', 'I', 'F', '8', '9', 'a'};
  Put16(g, unsigned(w));
  Put16(g, unsigned(h));
  g.insert(g.end(), {0x81, 0, 0});
  g.insert(g.end(), {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255});
  for (int index : frames) {
    g.insert(g.end(), {0x21, 0xF9, 4, 0, 3, 0, 0, 0});
    g.push_back(0x2C);
    Put16(g, 0);
    Put16(g, 0);
    Put16(g, unsigned(frame_w));
    Put16(g, unsigned(frame_h));
    g.push_back(0);
    g.push_back(2);  // minimum code size
    std::vector<std::uint8_t> data;
    unsigned acc = 0;
    int bits = 0;
    auto code = [&](unsigned c) {
      acc |= c << bits;
      bits += 3;
      while (bits >= 8) {
        data.push_back(std::uint8_t(acc));
        acc >>= 8;
        bits -= 8;
      }
    };
    for (int i = 0; i < frame_w * frame_h; ++i) {
      code(4);
      code(unsigned(index));
    }
    code(5);
    if (bits > 0) data.push_back(std::uint8_t(acc));
    for (std::size_t i = 0; i < data.size(); i += 255) {
      std::size_t n = std::min<std::size_t>(255, data.size() - i);
      g.push_back(std::uint8_t(n));
      g.insert(g.end(), data.begin() + long(i), data.begin() + long(i + n));
    }
    g.push_back(0);
  }
  g.push_back(0x3B);
  return g;
}

// A 24-bit bottom-up BMP.
std::vector<std::uint8_t> MakeBmp(int w, int h, Color top, Color bottom) {
  int stride = (w * 3 + 3) & ~3;
  std::vector<std::uint8_t> b = {'B', 'M'};
  Put32(b, unsigned(54 + stride * h));
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, unsigned(w));
  Put32(b, unsigned(h));
  Put16(b, 1);
  Put16(b, 24);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  for (int y = h - 1; y >= 0; --y) {
    Color c = y == 0 ? top : bottom;
    for (int x = 0; x < w; ++x) b.insert(b.end(), {std::uint8_t(BlueOf(c)), std::uint8_t(GreenOf(c)), std::uint8_t(RedOf(c))});
    for (int p = w * 3; p < stride; ++p) b.push_back(0);
  }
  return b;
}

TEST(Picture, PngRoundTripKeepsTranslucentPixels) {
  Bitmap b(3, 2, kTransparent);
  b.Set(0, 0, Rgb(10, 20, 30));
  b.Set(2, 1, Argb(100, 200, 100, 50));
  std::vector<std::uint8_t> png = EncodePng(b);
  Picture p;
  ASSERT_TRUE(Picture::Decode(png, &p).ok());
  EXPECT_EQ(p.format(), PictureFormat::kPng);
  EXPECT_EQ(p.bitmap().At(0, 0), Rgb(10, 20, 30));
  EXPECT_EQ(p.bitmap().At(1, 0), kTransparent);
  Color c = p.bitmap().At(2, 1);
  EXPECT_EQ(AlphaOf(c), 100);
  EXPECT_NEAR(RedOf(c), 200, 2);
}

// Empty IDAT chunks (before, between and after the data) are nothing: the same picture.
TEST(Picture, PngWithEmptyIdatChunksDecodesTheSame) {
  Bitmap b(2, 2, Rgb(1, 2, 3));
  b.Set(1, 1, Rgb(200, 100, 50));
  const std::vector<std::uint8_t> png = EncodePng(b);
  const std::uint8_t empty_idat[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
  std::vector<std::uint8_t> padded = png;
  const auto idat = std::search(padded.begin(), padded.end(), empty_idat + 4, empty_idat + 8) - 4;
  padded.insert(idat, empty_idat, empty_idat + 12);
  const auto end = padded.end() - 12;  // before IEND
  padded.insert(end, empty_idat, empty_idat + 12);
  Picture p;
  ASSERT_TRUE(Picture::Decode(padded, &p).ok());
  EXPECT_EQ(p.bitmap().At(0, 0), Rgb(1, 2, 3));
  EXPECT_EQ(p.bitmap().At(1, 1), Rgb(200, 100, 50));
}

TEST(Picture, JpegDecodesToOpaquePixels) {
  std::vector<unsigned char> rgb(16 * 8 * 3);
  for (std::size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 200, rgb[i + 1] = 100, rgb[i + 2] = 40;
  std::vector<std::uint8_t> jpeg;
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int n) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + n);
      },
      &jpeg, 16, 8, 3, rgb.data(), 95);
  Picture p;
  ASSERT_TRUE(Picture::Decode(jpeg, &p).ok());
  EXPECT_EQ(p.format(), PictureFormat::kJpeg);
  EXPECT_EQ(p.bitmap().size(), (Size{16, 8}));
  Color c = p.bitmap().At(7, 4);
  EXPECT_EQ(AlphaOf(c), 255);
  EXPECT_NEAR(RedOf(c), 200, 4);
  EXPECT_NEAR(GreenOf(c), 100, 4);
  EXPECT_NEAR(BlueOf(c), 40, 4);
}

TEST(Picture, GifKeepsEveryFrameWithItsDelay) {
  Picture p;
  ASSERT_TRUE(Picture::Decode(MakeGif(3, 2, {0, 1, 2}), &p).ok());
  EXPECT_EQ(p.format(), PictureFormat::kGif);
  ASSERT_EQ(p.frames().size(), 3u);
  EXPECT_EQ(p.frames()[0].image.At(2, 1), Rgb(255, 0, 0));
  EXPECT_EQ(p.frames()[1].image.At(0, 0), Rgb(0, 255, 0));
  EXPECT_EQ(p.frames()[2].image.At(1, 1), Rgb(0, 0, 255));
  EXPECT_EQ(p.frames()[1].delay_ms, 30);
  EXPECT_EQ(p.bitmap().At(0, 0), Rgb(255, 0, 0));
}

TEST(Picture, BmpRowsComeOutTopDown) {
  Picture p;
  ASSERT_TRUE(Picture::Decode(MakeBmp(3, 2, Rgb(1, 2, 3), Rgb(200, 100, 50)), &p).ok());
  EXPECT_EQ(p.format(), PictureFormat::kBmp);
  EXPECT_EQ(p.bitmap().At(0, 0), Rgb(1, 2, 3));
  EXPECT_EQ(p.bitmap().At(2, 1), Rgb(200, 100, 50));
}

TEST(Picture, BadDataIsRefusedAndLeavesThePictureAlone) {
  Picture keep(Bitmap(1, 1, kWhite));
  std::vector<std::uint8_t> png = EncodePng(Bitmap(4, 4, kBlack));
  std::vector<std::uint8_t> gif = MakeGif(2, 2, {1});
  std::vector<std::vector<std::uint8_t>> bad = {
      {},
      {'h', 'e', 'l', 'l', 'o'},
      std::vector<std::uint8_t>(png.begin(), png.begin() + 20),
      std::vector<std::uint8_t>(gif.begin(), gif.begin() + 13),
      {0xFF, 0xD8, 0xFF, 0xE0, 0, 0},
  };
  // A BMP header claiming 100000 x 100000 pixels.
  std::vector<std::uint8_t> huge = MakeBmp(1, 1, kBlack, kBlack);
  huge[18] = 0xA0, huge[19] = 0x86, huge[20] = 0x01;
  huge[22] = 0xA0, huge[23] = 0x86, huge[24] = 0x01;
  bad.push_back(huge);
  // A small file that would decode to 24 frames of 4096 x 4096 pixels.
  bad.push_back(MakeGif(4096, 4096, std::vector<int>(24, 1), 1, 1));
  // A GIF whose image data runs past the end.
  std::vector<std::uint8_t> cut = MakeGif(2, 2, {1, 2});
  cut.resize(cut.size() - 6);
  bad.push_back(cut);
  Status bomb = Picture::Decode(MakeGif(4096, 4096, std::vector<int>(24, 1), 1, 1), &keep);
  EXPECT_EQ(bomb.message(), "animation too large");
  for (const auto& bytes : bad) {
    Status s = Picture::Decode(bytes, &keep);
    EXPECT_FALSE(s.ok()) << bytes.size();
    EXPECT_FALSE(s.message().empty());
    EXPECT_EQ(keep.bitmap().At(0, 0), kWhite);
  }
}

}  // namespace
}  // namespace quillon::ui
