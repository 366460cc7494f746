#include "gamesim/frame/frame_shapes.h"

namespace gamesim {

// The renderer's states at start-up: no texture, vertex alpha on, alpha blending.
FrameRecorder::FrameRecorder() { Clear(); }

void FrameRecorder::Clear() {
  direct_.fill(0);
  other_.clear();
  Current(kSourceBlend) = 5;
  Current(kDestinationBlend) = 6;
  Current(kVertexAlpha) = 1;
  shapes_.clear();
  states_.clear();
}

std::uintptr_t& FrameRecorder::Current(int state) {
  if (state >= 0 && state < kDirectStates) return direct_[static_cast<std::size_t>(state)];
  return other_[state];
}

void FrameRecorder::SetRenderState(int state, std::uintptr_t value) {
  ++state_changes_;
  Current(state) = value;
  if (!quiet_) states_.push_back({state, value});
}

void FrameRecorder::DrawPrimitive(int type, const ScreenVertex* vertices, int count) {
  ++primitives_;
  if (quiet_) return;
  DrawnShape shape;
  shape.type = type;
  shape.vertices.assign(vertices, vertices + (count > 0 ? count : 0));
  shape.raster = Current(kTextureRaster);
  shape.vertex_alpha = static_cast<int>(Current(kVertexAlpha));
  shape.source_blend = static_cast<int>(Current(kSourceBlend));
  shape.destination_blend = static_cast<int>(Current(kDestinationBlend));
  shape.filter = static_cast<int>(Current(kTextureFilter));
  shapes_.push_back(std::move(shape));
}

}  // namespace gamesim
