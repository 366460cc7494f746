// The picture decoder behind skins and screenshots (PNG, JPEG, BMP, and GIF with its frame
// walker) on any bytes.
#include <cstdint>

#include "installer/ui/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quillon::ui::Picture picture;
  if (quillon::ui::Picture::Decode(data, size, &picture).ok() && picture.empty()) __builtin_trap();
  return 0;
}
