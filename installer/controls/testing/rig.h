#pragma once
#include "installer/ui/fake/manual_timers.h"
#include "installer/ui/surface.h"
#include "installer/ui/testing/fixed_text.h"

namespace quillon::controls::testing {

// A surface with fixed-width text (7 pixels a character, 14-pixel lines) and hand-driven
// timers, and helpers that click and move in surface coordinates.
struct Rig {
  ui::testing::FixedText text{7, 14};
  ui::fake::ManualTimers timers;
  ui::Surface surface{&text, &timers};

  Rig() {
    surface.SetClientSize({400, 400});
    surface.SetColor(ui::kWhite);
  }
  void Move(int x, int y) { surface.MouseMove({x, y}, 0); }
  void Down(int x, int y) { surface.MouseDown(ui::MouseButton::kLeft, {x, y}, ui::kLeftHeld); }
  void Up(int x, int y) { surface.MouseUp(ui::MouseButton::kLeft, {x, y}, 0); }
  void Click(int x, int y) {
    Move(x, y);
    Down(x, y);
    Up(x, y);
  }
  ui::Color PixelAt(int x, int y) { return surface.RenderAll().At(x, y); }
};

// A strip of `frames` frames laid out horizontally (or vertically), frame k filled with
// colour Rgb(10 * (k + 1), 0, 0).
inline ui::Bitmap Strip(int frame_w, int frame_h, int frames, bool vertical = false) {
  ui::Bitmap b(vertical ? frame_w : frame_w * frames, vertical ? frame_h * frames : frame_h);
  for (int k = 0; k < frames; ++k)
    for (int y = 0; y < frame_h; ++y)
      for (int x = 0; x < frame_w; ++x)
        b.Set(vertical ? x : k * frame_w + x, vertical ? k * frame_h + y : y, ui::Rgb(10 * (k + 1), 0, 0));
  return b;
}
inline ui::Color FrameColour(int k) { return ui::Rgb(10 * (k + 1), 0, 0); }

}  // namespace quillon::controls::testing
