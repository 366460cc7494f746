#include "gui/txd/txd.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace txd {
namespace {

Texture Gradient(const std::string& name, int width, int height, bool translucent) {
  Texture t{name, width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &t.rgba[(std::size_t(y) * width + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 40);
      p[1] = static_cast<std::uint8_t>(y * 50);
      p[2] = static_cast<std::uint8_t>(x + y);
      p[3] = static_cast<std::uint8_t>(translucent ? 100 + x : 255);
    }
  }
  return t;
}

std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

TEST(TxdTest, WrittenDictionaryReadsBackTextureForTexture) {
  const std::vector<Texture> textures = {Gradient("mouse", 3, 2, true),
                                         Gradient("window_side_bar", 1, 4, false),
                                         Gradient(std::string(31, 'n'), 2, 2, false)};
  std::vector<std::uint8_t> file;
  std::string error;
  ASSERT_TRUE(WriteDictionary(textures, &file, &error)) << error;
  std::vector<Texture> read;
  ASSERT_TRUE(ReadDictionary(file.data(), file.size(), &read, &error)) << error;
  ASSERT_EQ(read.size(), textures.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].name, textures[i].name);
    EXPECT_EQ(read[i].width, textures[i].width);
    EXPECT_EQ(read[i].height, textures[i].height);
    EXPECT_EQ(read[i].rgba, textures[i].rgba);
  }
}

// The fields the game's loader reads, at their places in the stream.
TEST(TxdTest, LayoutIsTheDirect3D9NativeTextureOfTheGame) {
  std::vector<std::uint8_t> file;
  std::string error;
  ASSERT_TRUE(WriteDictionary({Gradient("font", 2, 1, true)}, &file, &error));
  EXPECT_EQ(U32At(file, 0), 0x16u);                  // texture dictionary
  EXPECT_EQ(U32At(file, 4), file.size() - 12);
  EXPECT_EQ(U32At(file, 8), kLibraryStamp);
  EXPECT_EQ(U32At(file, 12), 0x01u);                 // its struct: count, device
  EXPECT_EQ(U32At(file, 16), 4u);
  EXPECT_EQ(file[24] | (file[25] << 8), 1);
  EXPECT_EQ(U32At(file, 28), 0x15u);                 // texture native
  EXPECT_EQ(U32At(file, 40), 0x01u);                 // its struct
  const std::size_t h = 52;
  EXPECT_EQ(U32At(file, 44), 88u + 4 + 8);           // header, level size, 2 pixels
  EXPECT_EQ(U32At(file, h), 9u);                     // platform: Direct3D 9
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[h + 8])), "font");
  EXPECT_EQ(U32At(file, h + 72), 0x0500u);           // raster format 8888
  EXPECT_EQ(U32At(file, h + 76), 21u);               // D3DFMT_A8R8G8B8
  EXPECT_EQ(file[h + 80] | (file[h + 81] << 8), 2);  // width
  EXPECT_EQ(file[h + 82] | (file[h + 83] << 8), 1);  // height
  EXPECT_EQ(file[h + 84], 32);                       // depth
  EXPECT_EQ(file[h + 85], 1);                        // mipmap levels
  EXPECT_EQ(file[h + 86], 4);                        // raster type: texture
  EXPECT_EQ(file[h + 87], 1);                        // has alpha, not compressed
  EXPECT_EQ(U32At(file, h + 88), 8u);
  // First pixel (0, 0, 0, 100) as blue, green, red, alpha.
  EXPECT_EQ(file[h + 92 + 3], 100);
  EXPECT_EQ(U32At(file, h + 100), 0x03u);            // the texture's extension
  EXPECT_EQ(U32At(file, file.size() - 12), 0x03u);   // the dictionary's extension
}

TEST(TxdTest, WriterRefusesWhatTheFormatCannotHold) {
  Texture bad_pixels = Gradient("a", 2, 2, false);
  bad_pixels.rgba.pop_back();
  const std::vector<Texture> cases[] = {
      {Gradient(std::string(32, 'n'), 1, 1, false)},
      {Gradient("", 1, 1, false)},
      {Texture{"empty", 0, 1, {}}},
      {bad_pixels},
  };
  for (const auto& textures : cases) {
    std::vector<std::uint8_t> file = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(WriteDictionary(textures, &file, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(file, (std::vector<std::uint8_t>{1, 2, 3}));
  }
}

// Every cut of a good file, and damaged sizes, are refused with an error, never read past.
TEST(TxdTest, ReaderRefusesCutAndDamagedFiles) {
  std::vector<std::uint8_t> file;
  std::string error;
  ASSERT_TRUE(WriteDictionary({Gradient("a", 2, 2, false), Gradient("b", 1, 1, false)}, &file,
                              &error));
  for (std::size_t size = 0; size + 12 < file.size(); ++size) {
    std::vector<std::uint8_t> cut(file.begin(), file.begin() + size);
    std::vector<Texture> read;
    EXPECT_FALSE(ReadDictionary(cut.data(), cut.size(), &read, &error)) << size;
  }
  std::vector<std::uint8_t> huge_level = file;
  huge_level[52 + 88 + 3] = 0x7F;
  std::vector<std::uint8_t> compressed = file;
  compressed[52 + 87] |= 0x08;
  std::vector<std::uint8_t> more_textures = file;
  more_textures[24] = 3;
  // A 1 x 1 texture claiming 33025 x 32513 pixels: times 4 that is 2^32 + 4, which a 32-bit
  // product would take for the 4 bytes really there.
  std::vector<std::uint8_t> wrapping;
  ASSERT_TRUE(WriteDictionary({Gradient("w", 1, 1, false)}, &wrapping, &error));
  wrapping[52 + 80] = 0x01;
  wrapping[52 + 81] = 0x81;
  wrapping[52 + 82] = 0x01;
  wrapping[52 + 83] = 0x7F;
  // Names the writer would refuse: none, and one filling its field without a terminating zero.
  std::vector<std::uint8_t> nameless = file;
  nameless[52 + 8] = 0;
  std::vector<std::uint8_t> unterminated = file;
  std::fill(unterminated.begin() + 52 + 8, unterminated.begin() + 52 + 40, 'n');
  for (const auto& damaged :
       {huge_level, compressed, more_textures, wrapping, nameless, unterminated}) {
    std::vector<Texture> read;
    error.clear();
    EXPECT_FALSE(ReadDictionary(damaged.data(), damaged.size(), &read, &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace txd
