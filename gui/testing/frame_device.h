#pragma once
#include <cstdint>

#include "gamesim/frame/frame_shapes.h"
#include "gui/draw_queue.h"

namespace gui::testing {

// The renderer the toolkit's flush draws with, recording into the simulator's frame record, so
// a frame drawn natively can be rasterised into a picture as the simulator's frames are.
class FrameDevice : public RenderDevice {
 public:
  void SetRenderState(int state, std::uintptr_t value) override {
    recorder.SetRenderState(state, value);
  }
  void DrawPrimitive(int type, GUIVertex* vertices, int count) override {
    recorder.DrawPrimitive(type, reinterpret_cast<const gamesim::ScreenVertex*>(vertices), count);
  }
  gamesim::FrameRecorder recorder;
};

}  // namespace gui::testing
