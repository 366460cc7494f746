#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gamesim/camera_layout.h"

namespace gamesim {

// What Vantor.sp finds of the game: the camera record with its view levels, the player's
// character (matrix, model, flags, state, headings, skeleton with its head, head node, vehicle),
// the first pad, the suspend byte, the code the camera patches, and the game routines it calls
// (animation lookups and blending, the ground test, matrix and quaternion routines, the vehicle
// class, the after-camera routines, raster and texture creation). Everything lives at the
// build's addresses; the records live on the simulator's heap, reached through the game's
// pointers as in the game.
//
// A scenario acts on it between frames (see Act): walking, entering and leaving a vehicle, the
// change-view control, animations that run, look requests and so on.
class CameraWorld {
 public:
  static CameraWorld& Get();

  // Writes the world into the game's range (which must be writable then).
  void Plant(const CameraLayout& layout);
  // After the game's code is made read-only: the data the game writes stays writable.
  void OpenData();

  // One action of a scenario; false when it is not known. Actions: view (the change-view
  // control), enter[=MODEL], leave, walk, stop, stick=X,Y, model=N, suspend=0|1, enabled=0|1,
  // anim=NAME, anim-=NAME, mode=N, word412=N, look=behind|left|right|none, class=N,
  // player-test=0|1, ground=0|1, weapon=0|1, byte65=N, virtual48=0|1, group=N, setup.
  bool Act(const std::string& action);
  // Moves the character by the stick, rebuilds its matrix and skeleton from its heading and
  // position; called before each frame's sites.
  void BeginFrame();

  // The view matrix, source, front and up vectors are filled with a marker before a site runs,
  // so that what the camera writes there shows up site by site.
  void MarkCamera();
  bool CameraWritten() const;
  // CameraWritten, keeping what was written as the frame's latest view.
  bool TakeWrites();
  // Whether the camera was written before the game's camera routine ran inside the site of
  // points 4 and 5 (that is, at point 4).
  bool WrittenBeforeCameraRoutine() const { return written_before_routine_; }
  void ForgetRoutineWrite() { written_before_routine_ = false; }
  // A game routine's stand-in ran (see planting.cpp): point 4's is the game's camera routine.
  void RoutineRan(int point);

  std::uint32_t PlayerAddress() const;
  std::uint32_t OtherPedAddress() const;

  // The state the camera leaves at the end of a frame: the camera record's fields, the last
  // matrix written this frame, the game's globals and the character's fields the camera writes.
  nlohmann::json FrameState() const;
  // The bytes of every place of code the camera writes.
  nlohmann::json CodeState() const;
  // The patched routine, run on the player's character and on another one.
  nlohmann::json DetourCheck();
  bool DetourPatched() const;

  bool setup_requested() const { return setup_requested_; }
  void ClearSetupRequest() { setup_requested_ = false; }

  // The game's routines (called through the stand-ins planted at their addresses).
  bool AnimationRunning(const char* name) const {
    return name != nullptr && running_.count(std::string_view(name)) > 0;
  }
  // The blend association of a running animation, by name or by number; blend amount 24 bytes
  // in, blend rate 28.
  void* NamedAssociation(const char* name);
  void* NumberedAssociation(int id);
  void* SkinHierarchy() { return &hierarchy_; }
  int BoneIndex(int bone) const;
  float* BoneMatrices() { return bone_matrices_[0]; }
  int vehicle_class() const { return vehicle_class_; }
  bool player_test() const { return player_test_; }
  bool ground() const { return ground_; }
  bool weapon_in_use() const { return weapon_in_use_; }
  bool virtual48() const { return virtual48_; }
  void RecordCall(const std::string& text);

  struct Hierarchy {
    std::int32_t flags;
    std::int32_t node_count;
    float* matrices;
  };

 private:
  void RebuildCharacter();
  std::uint8_t* Ped() { return ped_; }
  template <typename T>
  T& PedField(std::uint32_t offset) {
    return *reinterpret_cast<T*>(ped_ + offset);
  }
  template <typename T>
  const T& PedField(std::uint32_t offset) const {
    return *reinterpret_cast<const T*>(ped_ + offset);
  }
  bool InVehicle() const;

  const CameraLayout* layout_ = nullptr;
  alignas(16) std::uint8_t ped_[ped_record::kSize] = {};
  alignas(16) std::uint8_t other_ped_[ped_record::kSize] = {};
  alignas(16) std::uint8_t vehicle_[2048] = {};
  alignas(16) float ped_matrix_[18] = {};
  alignas(16) std::uint8_t clump_[64] = {};
  alignas(16) std::uint8_t task_manager_[64] = {};
  alignas(16) std::uint8_t gun_task_[64] = {};
  struct InterpFrame {
    float orientation[4];
    float position[3];
  };
  struct FrameData {
    std::uint32_t flags;
    float offset[3];
    InterpFrame* frame;
    std::uint32_t node_id;
  };
  InterpFrame head_frame_{};
  FrameData head_node_{};
  Hierarchy hierarchy_{};
  alignas(16) float bone_matrices_[6][16] = {};
  void* vtable_[64] = {};
  struct AssociationRecord {
    std::uint8_t bytes[64];
  };
  std::map<std::string, AssociationRecord, std::less<>> named_;
  std::map<int, AssociationRecord> numbered_;
  std::set<std::string, std::less<>> running_;
  bool walking_ = false;
  std::int16_t stick_x_ = 0;
  std::int16_t stick_y_ = 0;
  int vehicle_class_ = 1;
  bool player_test_ = false;
  bool ground_ = true;
  bool weapon_in_use_ = false;
  bool virtual48_ = false;
  bool setup_requested_ = false;
  bool written_before_routine_ = false;
  std::vector<std::uint8_t> last_written_;
};

}  // namespace gamesim
