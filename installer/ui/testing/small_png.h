#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "installer/ui/picture.h"

namespace quillon::ui::testing {

// A 4 x 3 PNG file of one colour, made by our own encoder: a catalogue or skin picture whose
// pixels a test can recognise.
inline std::string SmallPng(Color color) {
  const std::vector<std::uint8_t> bytes = EncodePng(Bitmap(4, 3, color));
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace quillon::ui::testing
