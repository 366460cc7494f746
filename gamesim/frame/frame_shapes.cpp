#include "gamesim/frame/frame_shapes.h"

namespace gamesim {

// The renderer's states at start-up: no texture, vertex alpha on, alpha blending.
FrameRecorder::FrameRecorder() { Clear(); }

void FrameRecorder::Clear() {
  current_ = {{kTextureRaster, 0}, {kTextureFilter, 0}, {kSourceBlend, 5},
              {kDestinationBlend, 6}, {kVertexAlpha, 1}};
  shapes_.clear();
  states_.clear();
}

void FrameRecorder::SetRenderState(int state, std::uintptr_t value) {
  if (quiet_) {
    current_[state] = value;
    return;
  }
  states_.push_back({state, value});
  current_[state] = value;
}

void FrameRecorder::DrawPrimitive(int type, const ScreenVertex* vertices, int count) {
  ++primitives_;
  if (quiet_) return;
  DrawnShape shape;
  shape.type = type;
  shape.vertices.assign(vertices, vertices + (count > 0 ? count : 0));
  shape.raster = current_[kTextureRaster];
  shape.vertex_alpha = static_cast<int>(current_[kVertexAlpha]);
  shape.source_blend = static_cast<int>(current_[kSourceBlend]);
  shape.destination_blend = static_cast<int>(current_[kDestinationBlend]);
  shape.filter = static_cast<int>(current_[kTextureFilter]);
  shapes_.push_back(std::move(shape));
}

}  // namespace gamesim
