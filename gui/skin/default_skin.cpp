#include "gui/skin/default_skin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gui/skin/image.h"

#define STB_EASY_FONT_IMPLEMENTATION
#include <stb/stb_easy_font.h>

namespace gui::skin {
namespace {

constexpr Rgba kFrameDark{22, 34, 58, 255};
constexpr Rgba kFrameLight{70, 104, 160, 255};
constexpr Rgba kEdge{140, 170, 220, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// Four rows of 0.25 each: inactive, normal, hovered, pressed.
constexpr Rgba kRowTop[4] = {{110, 110, 110, 255}, {84, 122, 186, 255}, {120, 160, 225, 255},
                             {230, 150, 60, 255}};
constexpr Rgba kRowBottom[4] = {{70, 70, 70, 255}, {40, 66, 112, 255}, {62, 98, 160, 255},
                                {170, 90, 30, 255}};

Image TitleBar() {
  Image image("window_up_bar", 64, 32);
  image.FillGradient(0, 0, 64, 32, kFrameLight, kFrameDark);
  image.Fill(0, 0, 64, 2, kEdge);
  image.RoundCorners(0, 0, 64, 48, 12);
  return image;
}

Image BottomBar() {
  Image image("window_down_bar", 64, 8);
  image.FillGradient(0, 0, 64, 8, kFrameDark, kFrameLight);
  image.RoundCorners(0, -16, 64, 8, 8);
  return image;
}

// u 0 is the outer edge, 0.5 the inner one.
Image SideBar() {
  Image image("window_side_bar", 16, 16);
  for (int x = 0; x < 16; ++x) {
    const float t = std::min(1.0f, x / 7.0f);
    const Rgba c{static_cast<std::uint8_t>(kFrameDark.r + (kFrameLight.r - kFrameDark.r) * t),
                 static_cast<std::uint8_t>(kFrameDark.g + (kFrameLight.g - kFrameDark.g) * t),
                 static_cast<std::uint8_t>(kFrameDark.b + (kFrameLight.b - kFrameDark.b) * t), 255};
    image.Fill(x, 0, x + 1, 16, c);
  }
  return image;
}

// A state texture of rounded pills: caps in the outer quarters, the middle stretched.
Image StateRows(const char* name, int radius) {
  Image image(name, 64, 64);
  for (int row = 0; row < 4; ++row) {
    image.FillGradient(0, row * 16, 64, row * 16 + 16, kRowTop[row], kRowBottom[row]);
    image.Fill(0, row * 16, 64, row * 16 + 1, {255, 255, 255, 120});
    image.RoundCorners(0, row * 16, 64, row * 16 + 16, radius);
  }
  return image;
}

Image SliderBar() {
  Image image("slider_bar", 64, 8);
  image.FillGradient(0, 0, 64, 8, {20, 20, 24, 255}, {60, 60, 70, 255});
  image.Outline(0, 0, 64, 8, {150, 150, 160, 255});
  return image;
}

Image CheckBox(bool checked) {
  Image image(checked ? "check_true" : "check_false", 32, 32);
  image.FillGradient(0, 0, 32, 32, {235, 238, 245, 255}, {190, 196, 210, 255});
  image.Outline(0, 0, 32, 32, kFrameDark);
  image.Outline(1, 1, 31, 31, kEdge);
  if (checked) {
    const Rgba tick{40, 150, 60, 255};
    image.FillTriangle(6, 16, 11, 27, 14, 22, tick);
    image.FillTriangle(11, 27, 26, 6, 14, 22, tick);
    image.FillTriangle(11, 27, 26, 6, 28, 9, tick);
  }
  return image;
}

Image TextField() {
  Image image("textfield", 64, 16);
  image.Fill(0, 0, 64, 16, {250, 250, 245, 255});
  image.Outline(0, 0, 64, 16, {90, 90, 100, 255});
  image.Fill(1, 1, 63, 3, {215, 215, 210, 255});
  return image;
}

// Quarters, halves: the list's frame.
Image ListPiece(const char* name) {
  Image image(name, 16, 16);
  image.Fill(0, 0, 16, 16, kFrameLight);
  image.Outline(0, 0, 16, 16, kEdge);
  return image;
}

Image ScrollButtons() {
  Image image("scroll_buttons", 32, 64);
  for (int half = 0; half < 2; ++half) {
    const int top = half * 32;
    image.FillGradient(0, top, 32, top + 32, kRowTop[1], kRowBottom[1]);
    image.Outline(0, top, 32, top + 32, kEdge);
    const Rgba arrow{240, 240, 240, 255};
    if (half == 0) {
      image.FillTriangle(16, top + 8, 25, top + 23, 7, top + 23, arrow);
    } else {
      image.FillTriangle(7, top + 9, 25, top + 9, 16, top + 24, arrow);
    }
  }
  return image;
}

Image Scroller() {
  Image image("scroller", 16, 32);
  image.FillGradient(0, 0, 16, 32, kRowTop[2], kRowBottom[2]);
  image.RoundCorners(0, 0, 16, 32, 5);
  return image;
}

// An arrow pointing up and left, its tip at the texture's top-left corner.
Image Mouse() {
  Image image("mouse", 32, 32);
  image.FillTriangle(0, 0, 0, 28, 20, 20, {0, 0, 0, 255});
  image.FillTriangle(2, 4, 2, 23, 16, 18, {255, 255, 255, 255});
  image.FillTriangle(7, 17, 12, 17, 17, 30, {0, 0, 0, 255});
  image.FillTriangle(8, 18, 11, 18, 15, 28, {255, 255, 255, 255});
  return image;
}

constexpr int kCellWidth = 16;
constexpr int kCellHeight = 20;
// The glyphs are condensed: at the menu's text sizes a full-width face runs labels that sit
// side by side into each other.
constexpr float kGlyphScaleX = 1.5f;
constexpr float kGlyphScaleY = 2.0f;

// White over the rows [y1, y2) from x1 to x2, the edge columns as opaque as they are covered.
void FillCovered(Image& image, float x1, float x2, int y1, int y2) {
  for (int x = static_cast<int>(std::floor(x1)); x < static_cast<int>(std::ceil(x2)); ++x) {
    const float cover = std::min(x2, x + 1.0f) - std::max(x1, static_cast<float>(x));
    const auto alpha = static_cast<std::uint8_t>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255));
    for (int y = y1; y < y2; ++y) {
      const Rgba old = image.Get(x, y);
      image.Set(x, y, {255, 255, 255, std::max(old.a, alpha)});
    }
  }
}

int EasyFontAdvance(char c) {
  char text[2] = {c, 0};
  return stb_easy_font_width(text);
}

}  // namespace

std::vector<txd::Texture> WidgetTextures() {
  std::vector<Image> images = {TitleBar(), BottomBar(), SideBar(), StateRows("slider", 8),
                               SliderBar(), CheckBox(true), CheckBox(false),
                               StateRows("button", 6), TextField(), ListPiece("list_corners"),
                               ListPiece("list_horisontal_borders"),
                               ListPiece("list_vertical_borders"), ScrollButtons(), Scroller(),
                               Mouse()};
  std::vector<txd::Texture> textures;
  for (Image& image : images) textures.push_back(std::move(image.texture()));
  return textures;
}

// The printable ASCII glyphs, white on transparent, in the cells the toolkit reads: character c
// in cell c - 32, 16 cells to a row.
txd::Texture FontTexture() {
  Image image("font", 256, 256);
  std::vector<float> quads(4 * 1024);
  for (int c = 33; c < 127; ++c) {
    char text[2] = {static_cast<char>(c), 0};
    const int count = stb_easy_font_print(0, 0, text, nullptr, quads.data(),
                                          static_cast<int>(quads.size() * sizeof(float)));
    const int cell = c - 32;
    const float left = static_cast<float>((cell % 16) * kCellWidth) + 1;
    const float top = static_cast<float>((cell / 16) * kCellHeight) + 1;
    for (int q = 0; q < count; ++q) {
      const float* v = &quads[q * 16];  // four vertices of x, y, z, colour
      float x1 = v[0], y1 = v[1], x2 = v[0], y2 = v[1];
      for (int i = 1; i < 4; ++i) {
        x1 = std::min(x1, v[i * 4]);
        x2 = std::max(x2, v[i * 4]);
        y1 = std::min(y1, v[i * 4 + 1]);
        y2 = std::max(y2, v[i * 4 + 1]);
      }
      FillCovered(image, left + x1 * kGlyphScaleX, left + x2 * kGlyphScaleX,
                  static_cast<int>(top + y1 * kGlyphScaleY), static_cast<int>(top + y2 * kGlyphScaleY));
    }
  }
  return std::move(image.texture());
}

// Widths in 32nds of a glyph cell: the glyph's advance, scaled as the texture's glyphs are.
std::string FontMetricsFile() {
  int widths[208];
  for (int i = 0; i < 208; ++i) {
    const int c = i < 160 ? i + 32 : i - 160;
    const int advance = c > 32 && c < 127 ? EasyFontAdvance(static_cast<char>(c)) : 6;
    widths[i] = static_cast<int>(advance * kGlyphScaleX * 32 / kCellWidth);
  }
  std::string text = "# Quillon toolkit font: widths of 208 characters, 32 = one glyph cell\n[PROP]\n";
  char line[128];
  for (int row = 0; row < 26; ++row) {
    const int* w = &widths[row * 8];
    std::snprintf(line, sizeof line, "%d  %d  %d  %d  %d  %d  %d  %d\n", w[0], w[1], w[2], w[3],
                  w[4], w[5], w[6], w[7]);
    text += line;
  }
  std::snprintf(line, sizeof line, "[REPLACEMENT_SPACE_CHAR]\n%d\n[UNPROP]\n%d\n",
                static_cast<int>(EasyFontAdvance(' ') * kGlyphScaleX * 32 / kCellWidth), 32);
  return text + line;
}

}  // namespace gui::skin
