// The texture dictionary reader; what it reads must write and read back the same.
#include <cstdint>
#include <string>
#include <vector>

#include "gui/txd/txd.h"

namespace {

bool Same(const std::vector<txd::Texture>& a, const std::vector<txd::Texture>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].width != b[i].width || a[i].height != b[i].height ||
        a[i].rgba != b[i].rgba) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<txd::Texture> textures;
  std::string error;
  if (!txd::ReadDictionary(data, size, &textures, &error)) return 0;
  std::vector<std::uint8_t> written;
  if (!txd::WriteDictionary(textures, &written, &error)) __builtin_trap();
  std::vector<txd::Texture> again;
  if (!txd::ReadDictionary(written.data(), written.size(), &again, &error) ||
      !Same(textures, again)) {
    __builtin_trap();
  }
  return 0;
}
