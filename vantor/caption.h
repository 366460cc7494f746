#pragma once
#include <cstdint>

#include "vantor/game.h"

namespace vantor {

// The two 256 x 256 24-bit pictures of the caption, blue, green, red, rows top first: the
// picture (a panel crediting Quillon) and its mask (white where the caption shows).
constexpr int kCaptionSize = 256;
void DrawCaptionPictures(std::uint8_t (&picture)[kCaptionSize * kCaptionSize * 3],
                         std::uint8_t (&mask)[kCaptionSize * kCaptionSize * 3]);

// The caption's alpha `elapsed` ms after it was first shown: fading in over 2 s, opaque, fading
// out over the last 2 s; -1 from 10 s on (not drawn).
int CaptionAlpha(std::uint32_t elapsed);

// The caption in the corner of the screen while first person is on, for ten seconds after its
// first show.
class Caption {
 public:
  // At set-up: the texture made from the pictures (again at every set-up).
  void Build(CameraGame& game);
  // Per frame while first person is on.
  void Draw(CameraGame& game);

  std::intptr_t texture() const { return texture_; }

 private:
  std::intptr_t texture_ = 0;
  bool shown_ = false;
  std::uint32_t first_shown_ = 0;
};

}  // namespace vantor
