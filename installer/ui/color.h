#pragma once
#include <cstdint>

namespace quillon::ui {

// 0xAARRGGBB, straight (not premultiplied) alpha: the form in which callers name colours.
using Color = std::uint32_t;

constexpr Color Argb(int a, int r, int g, int b) {
  return (Color(a & 255) << 24) | (Color(r & 255) << 16) | (Color(g & 255) << 8) | Color(b & 255);
}
constexpr Color Rgb(int r, int g, int b) { return Argb(255, r, g, b); }
constexpr int AlphaOf(Color c) { return int(c >> 24); }
constexpr int RedOf(Color c) { return int((c >> 16) & 255); }
constexpr int GreenOf(Color c) { return int((c >> 8) & 255); }
constexpr int BlueOf(Color c) { return int(c & 255); }
constexpr Color WithAlpha(Color c, int a) { return (c & 0x00FFFFFFu) | (Color(a & 255) << 24); }

// A colour as the form designer stores it: 0x00BBGGRR, always opaque.
constexpr Color FromDesignerColor(std::uint32_t value) {
  return Rgb(int(value & 255), int((value >> 8) & 255), int((value >> 16) & 255));
}

constexpr Color kTransparent = 0;
constexpr Color kBlack = Rgb(0, 0, 0);
constexpr Color kWhite = Rgb(255, 255, 255);

}  // namespace quillon::ui
