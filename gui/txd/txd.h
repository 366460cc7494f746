#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The game's texture dictionaries (".txd"): RenderWare binary streams holding a dictionary of
// native textures. We write and read only what our toolkit ships: uncompressed 32-bit rasters
// (A8R8G8B8), one mipmap level each, for the PC Direct3D 9 platform.
namespace txd {

// Pixels are RGBA, 8 bits each, row by row from the top.
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// The stream's version stamp: RenderWare 3.6.0.3, build 0xFFFF, as the game's own files carry.
inline constexpr std::uint32_t kLibraryStamp = 0x1803FFFF;
inline constexpr std::size_t kMaxNameLength = 31;

// The dictionary file for `textures`; false with `error` (and nothing written) when a texture
// cannot be stored: a name longer than 31 bytes, a size outside 1..65535, pixels that do not
// match the size, or more than 65535 textures.
bool WriteDictionary(const std::vector<Texture>& textures, std::vector<std::uint8_t>* file,
                     std::string* error);

// The textures of a dictionary file; false with `error` for anything that is not a well-formed
// dictionary of the kind we write (every size is checked against what holds it).
bool ReadDictionary(const std::uint8_t* data, std::size_t size, std::vector<Texture>* textures,
                    std::string* error);

}  // namespace txd
