#pragma once
#include <cstdint>

#include "gui/gui_types.h"

// Shapes queued during the frame and drawn by the game at the flush. The queue is fixed:
// drawing never allocates.

inline constexpr int kMaxQueuedShapes = 1000;
inline constexpr int kMaxShapeVertices = 100;
// The vertex-array argument that selects the scratch array.
inline constexpr std::intptr_t kScratchVertices = 1;

// Appends a shape, copying its vertices: vertex array (or kScratchVertices), vertex count,
// primitive type, texture object (or 0), vertex-alpha flag, source and destination blend,
// filter flag. Does nothing while 1000 shapes are queued; counts above 100 are cut to 100.
GUI_API void Draw2DShape(std::intptr_t vertices, int count, int type, std::intptr_t texture,
                         int vertex_alpha, int source_blend, int destination_blend, int filter);

// Fills vertex `number` (counted from 1) of a vertex array (or kScratchVertices).
GUI_API void SetVertex(std::intptr_t vertices, int number, float x, float y, float z, float rhw,
                       int r, int g, int b, int a, float u, float v);

namespace gui {

struct QueuedShape {
  std::uint8_t filter;
  std::uint8_t type;
  std::uint8_t count;
  std::uint8_t vertex_alpha;
  std::uint8_t source_blend;
  std::uint8_t destination_blend;
  void* texture;
  GUIVertex vertices[kMaxShapeVertices];
};

// The game's renderer as the flush uses it.
class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual void SetRenderState(int state, std::uintptr_t value) = 0;
  virtual void DrawPrimitive(int type, GUIVertex* vertices, int count) = 0;
};

inline constexpr int kStateTextureRaster = 1;
inline constexpr int kStateTextureFilter = 9;
inline constexpr int kStateSourceBlend = 10;
inline constexpr int kStateDestinationBlend = 11;
inline constexpr int kStateVertexAlpha = 12;

int QueuedShapeCount();
const QueuedShape& QueuedShapeAt(int index);
GUIVertex* ScratchVertices();

// Draws every queued shape in order with its render states, resetting them after each, and
// empties the queue.
void FlushQueue(RenderDevice& device);
void ClearQueue();

}  // namespace gui
