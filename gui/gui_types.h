#pragma once
#include <cstdint>

#include "gui/gui_export.h"

// Red, green, blue, alpha; copied as one 32-bit value.
struct GUIColor {
  unsigned char r;
  unsigned char g;
  unsigned char b;
  unsigned char a;
};

// 0 left (also any value below 0), 1 centred on x, 2 right-aligned to x.
enum TextAlign : int {
  TEXT_ALIGN_LEFT = 0,
  TEXT_ALIGN_CENTER = 1,
  TEXT_ALIGN_RIGHT = 2,
};

// The game's 2D vertex.
struct GUIVertex {
  float x;
  float y;
  float z;
  float rhw;             // reciprocal depth
  std::uint32_t color;   // 0xAARRGGBB
  float u;
  float v;
};
static_assert(sizeof(GUIVertex) == 28);

inline constexpr int kFontMetricsSize = 210;
inline constexpr int kProportionalWidths = 208;

// A font: its texture (the game's texture object) and its metrics: 208 proportional widths,
// the space width, and the value given after "[UNPROP]".
struct GUIFont {
  void* texture;
  std::uint8_t metrics[kFontMetricsSize];
};

class GUI;
class GUIMain;
class GUIElement;
class GUIElementNode;
class GUIWindow;
