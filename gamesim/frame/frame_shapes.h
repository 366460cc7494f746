#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

// The game's 2D drawing as the simulator records it: each primitive drawn, with the render
// states in force when it was drawn. Portable, so frames can be recorded and looked at natively.
namespace gamesim {

// The game's 2D vertex (the simulator's own copy of its layout).
struct ScreenVertex {
  float x, y, z, rhw;
  std::uint32_t color;  // 0xAARRGGBB
  float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);

// Render states the 2D drawing uses.
enum RenderStateId : int {
  kTextureRaster = 1,
  kTextureFilter = 9,
  kSourceBlend = 10,
  kDestinationBlend = 11,
  kVertexAlpha = 12,
};

struct DrawnShape {
  int type;  // 3 triangle list, 4 strip, 5 fan
  std::vector<ScreenVertex> vertices;
  std::uintptr_t raster;
  int vertex_alpha;
  int source_blend;
  int destination_blend;
  int filter;
};

struct StateChange {
  int state;
  std::uintptr_t value;
};

// Records the renderer's calls: the state sequence and each primitive with its states.
class FrameRecorder {
 public:
  FrameRecorder();
  void SetRenderState(int state, std::uintptr_t value);
  void DrawPrimitive(int type, const ScreenVertex* vertices, int count);
  // While quiet only the counts move (for timing without allocating).
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  void Clear();

  const std::vector<DrawnShape>& shapes() const { return shapes_; }
  const std::vector<StateChange>& states() const { return states_; }
  std::uint64_t primitives() const { return primitives_; }
  std::uint64_t state_changes() const { return state_changes_; }

 private:
  // The states in force. The renderer's calls come some ten per shape, so the states 2D drawing
  // uses (small numbers) are kept where a call finds them at once, like the game's own record;
  // others in a map.
  static constexpr int kDirectStates = 64;
  std::uintptr_t& Current(int state);
  std::array<std::uintptr_t, kDirectStates> direct_{};
  std::map<int, std::uintptr_t> other_;
  std::vector<DrawnShape> shapes_;
  std::vector<StateChange> states_;
  bool quiet_ = false;
  std::uint64_t primitives_ = 0;
  std::uint64_t state_changes_ = 0;
};

}  // namespace gamesim
