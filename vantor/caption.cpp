#include "vantor/caption.h"

#include <algorithm>

#include <stb/stb_easy_font.h>

#include "gui/gui.h"

namespace vantor {
namespace {

constexpr int kPixels = kCaptionSize * kCaptionSize;
constexpr std::uint32_t kFade = 2000;
constexpr std::uint32_t kShown = 10000;

// The pictures and the texture live for the process: set-up runs again on every new game.
std::uint8_t picture_bits[kPixels * 3];
std::uint8_t mask_bits[kPixels * 3];
std::uint8_t texture_bits[kPixels * 4];

struct Canvas {
  std::uint8_t* bits;
  void Fill(int x1, int y1, int x2, int y2, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, kCaptionSize);
    y2 = std::min(y2, kCaptionSize);
    for (int y = y1; y < y2; ++y) {
      for (int x = x1; x < x2; ++x) {
        std::uint8_t* p = bits + (y * kCaptionSize + x) * 3;
        p[0] = b;
        p[1] = g;
        p[2] = r;
      }
    }
  }
};

// A line of text in stb_easy_font's glyphs, `scale` pixels to its unit, into both pictures.
void Text(Canvas* picture, Canvas* mask, const char* text, int left, int top, int scale,
          std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  static float quads[16 * 600];
  const int count = stb_easy_font_print(0, 0, const_cast<char*>(text), nullptr, quads,
                                        static_cast<int>(sizeof(quads)));
  for (int q = 0; q < count; ++q) {
    const float* v = &quads[q * 16];  // four vertices of x, y, z, colour
    float x1 = v[0], y1 = v[1], x2 = v[0], y2 = v[1];
    for (int i = 1; i < 4; ++i) {
      x1 = std::min(x1, v[i * 4]);
      x2 = std::max(x2, v[i * 4]);
      y1 = std::min(y1, v[i * 4 + 1]);
      y2 = std::max(y2, v[i * 4 + 1]);
    }
    const int px1 = left + static_cast<int>(x1) * scale, py1 = top + static_cast<int>(y1) * scale;
    const int px2 = left + static_cast<int>(x2) * scale, py2 = top + static_cast<int>(y2) * scale;
    picture->Fill(px1, py1, px2, py2, b, g, r);
    mask->Fill(px1 - 1, py1 - 1, px2 + 1, py2 + 1, 255, 255, 255);
  }
}

int TextWidth(const char* text, int scale) {
  return stb_easy_font_width(const_cast<char*>(text)) * scale;
}

}  // namespace

void DrawCaptionPictures(std::uint8_t (&picture)[kCaptionSize * kCaptionSize * 3],
                         std::uint8_t (&mask)[kCaptionSize * kCaptionSize * 3]) {
  Canvas p{picture}, m{mask};
  p.Fill(0, 0, kCaptionSize, kCaptionSize, 0, 0, 0);
  m.Fill(0, 0, kCaptionSize, kCaptionSize, 0, 0, 0);
  // A dark panel with a coloured rule along the bottom of the screen's corner.
  constexpr int kTop = 176;
  for (int y = kTop; y < kCaptionSize - 8; ++y) {
    const auto shade = static_cast<std::uint8_t>(40 - (y - kTop) / 4);
    p.Fill(8, y, kCaptionSize - 8, y + 1, shade, shade, shade);
  }
  m.Fill(8, kTop, kCaptionSize - 8, kCaptionSize - 8, 160, 160, 160);
  p.Fill(8, kTop, kCaptionSize - 8, kTop + 3, 40, 170, 230);
  m.Fill(8, kTop, kCaptionSize - 8, kTop + 3, 255, 255, 255);
  const char* title = "Quillon";
  const char* line = "first-person camera";
  Text(&p, &m, title, (kCaptionSize - TextWidth(title, 4)) / 2, kTop + 12, 4, 255, 255, 255);
  Text(&p, &m, line, (kCaptionSize - TextWidth(line, 2)) / 2, kTop + 50, 2, 40, 170, 230);
}

int CaptionAlpha(std::uint32_t elapsed) {
  if (elapsed >= kShown) return -1;
  if (elapsed < kFade) return static_cast<int>(255 * elapsed / kFade);
  if (elapsed < kShown - kFade) return 255;
  return static_cast<int>(255 * (kShown - elapsed) / kFade);
}

void Caption::Build(CameraGame& game) {
  DrawCaptionPictures(picture_bits, mask_bits);
  for (int i = 0; i < kPixels; ++i) {
    std::copy_n(picture_bits + i * 3, 3, texture_bits + i * 4);
    texture_bits[i * 4 + 3] = mask_bits[i * 3];
  }
  texture_ = game.CreateTexture(texture_bits, kCaptionSize, kCaptionSize);
}

void Caption::Draw(CameraGame& game) {
  const std::uint32_t clock = game.Clock();
  if (!shown_) {
    shown_ = true;
    first_shown_ = clock;
  }
  const int alpha = CaptionAlpha(clock - first_shown_);
  if (alpha < 0 || texture_ == 0) return;  // without a texture it would be a white square
  const auto height = static_cast<float>(game.ScreenHeight());
  GUI::DrawRect(texture_, 0, height - 257, 257, height, 0, 0, 1, 1, alpha, 0);
}

}  // namespace vantor
