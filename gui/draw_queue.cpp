#include "gui/draw_queue.h"

#include <cstring>

namespace gui {
namespace {

QueuedShape g_shapes[kMaxQueuedShapes];
int g_shape_count = 0;
GUIVertex g_scratch[kMaxShapeVertices];

GUIVertex* VertexArray(std::intptr_t vertices) {
  if (vertices == kScratchVertices) return g_scratch;
  return reinterpret_cast<GUIVertex*>(vertices);
}

std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value); }

// The first field of the game's texture object is its raster.
std::uintptr_t RasterOf(void* texture) {
  if (texture == nullptr) return 0;
  return reinterpret_cast<std::uintptr_t>(*static_cast<void**>(texture));
}

}  // namespace

int QueuedShapeCount() { return g_shape_count; }
const QueuedShape& QueuedShapeAt(int index) { return g_shapes[index]; }
GUIVertex* ScratchVertices() { return g_scratch; }
void ClearQueue() { g_shape_count = 0; }

void FlushQueue(RenderDevice& device) {
  for (int i = 0; i < g_shape_count; ++i) {
    QueuedShape& shape = g_shapes[i];
    device.SetRenderState(kStateTextureRaster, RasterOf(shape.texture));
    device.SetRenderState(kStateVertexAlpha, shape.vertex_alpha);
    device.SetRenderState(kStateSourceBlend, shape.source_blend);
    device.SetRenderState(kStateDestinationBlend, shape.destination_blend);
    device.SetRenderState(kStateTextureFilter, shape.filter > 0 ? 2 : 0);
    device.DrawPrimitive(shape.type, shape.vertices, shape.count);
    device.SetRenderState(kStateTextureRaster, 0);
    device.SetRenderState(kStateVertexAlpha, 1);
    device.SetRenderState(kStateSourceBlend, 5);
    device.SetRenderState(kStateDestinationBlend, 6);
  }
  g_shape_count = 0;
}

}  // namespace gui

void Draw2DShape(std::intptr_t vertices, int count, int type, std::intptr_t texture,
                 int vertex_alpha, int source_blend, int destination_blend, int filter) {
  using namespace gui;
  if (g_shape_count >= kMaxQueuedShapes || vertices == 0) return;
  if (count < 0) count = 0;
  if (count > kMaxShapeVertices) count = kMaxShapeVertices;
  QueuedShape& shape = g_shapes[g_shape_count++];
  shape.filter = Byte(filter);
  shape.type = Byte(type);
  shape.count = Byte(count);
  shape.vertex_alpha = Byte(vertex_alpha);
  shape.source_blend = Byte(source_blend);
  shape.destination_blend = Byte(destination_blend);
  shape.texture = reinterpret_cast<void*>(texture);
  std::memcpy(shape.vertices, VertexArray(vertices), sizeof(GUIVertex) * count);
}

void SetVertex(std::intptr_t vertices, int number, float x, float y, float z, float rhw, int r,
               int g, int b, int a, float u, float v) {
  using namespace gui;
  if (vertices == 0 || number < 1) return;
  if (vertices == kScratchVertices && number > kMaxShapeVertices) return;
  GUIVertex& vertex = VertexArray(vertices)[number - 1];
  vertex.x = x;
  vertex.y = y;
  vertex.z = z;
  vertex.rhw = rhw;
  vertex.color = (static_cast<std::uint32_t>(a & 0xFF) << 24) |
                 (static_cast<std::uint32_t>(r & 0xFF) << 16) |
                 (static_cast<std::uint32_t>(g & 0xFF) << 8) | static_cast<std::uint32_t>(b & 0xFF);
  vertex.u = u;
  vertex.v = v;
}
