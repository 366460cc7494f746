#pragma once
#include <cstdint>

#include "gui/draw_queue.h"
#include "gui/testing/fake_game.h"

namespace gui::testing {

// A renderer that only counts, standing where the game's would: what is timed with it is the
// toolkit's own work.
class CountingDevice : public RenderDevice {
 public:
  void SetRenderState(int, std::uintptr_t) override { ++states; }
  void DrawPrimitive(int, GUIVertex*, int count) override { vertices += count; }
  long long states = 0;
  long long vertices = 0;
};

// The benchmarks' frame over the fake game: a root over the widget dictionary and the toolkit's
// own font holding the fifteen-widget window, its cursor shown and moving a little each frame.
// One frame is made at construction, so whatever the toolkit makes once is made by then.
class FifteenWidgetFrame {
 public:
  FifteenWidgetFrame();
  // Processes, renders and flushes one frame into `device`; the shapes it queued.
  int Run(RenderDevice& device);

 private:
  GuiFixture fixture_;
  float values_[4] = {0.1f, 0.4f, 0.7f, 1.0f};
};

}  // namespace gui::testing
