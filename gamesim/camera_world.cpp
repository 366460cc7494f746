#include "gamesim/camera_world.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/bytes/little_endian.h"
#include "gamesim/camera_math.h"
#include "gamesim/game_space.h"
#include "gamesim/gui_layout.h"
#include "gamesim/gui_world.h"
#include "gamesim/planting.h"
#include "gamesim/recorder.h"
#include "gamesim/site_call.h"

namespace gamesim {
namespace {

constexpr int kDetourRoutineId = 200;
constexpr std::uint8_t kMarker = 0xCC;
constexpr std::uint32_t kMarkedRanges[][2] = {
    {camera_record::kUp, camera_record::kFront + 12},
    {camera_record::kViewMatrix, camera_record::kViewMatrix + 64},
};
// The game's states: on foot, and driving.
constexpr std::int32_t kStateOnFoot = 1;
constexpr std::int32_t kStateDriving = 50;
constexpr std::uint32_t kInVehicleFlag = 0x100;
constexpr float kWalkStep = 0.05f;
constexpr float kHeadHeight = 0.65f;
// Node ids of the skeleton, in its node order: the head (bone 5) is not at index 5.
constexpr int kBoneIds[6] = {0, 1, 2, 3, 5, 8};
constexpr std::uint8_t kNopBlockBytes[6] = {0x8B, 0x86, 0x44, 0x01, 0x00, 0x00};
constexpr std::uint8_t kTurnWordBytes[6] = {0x0F, 0x84, 0x10, 0x01, 0x00, 0x00};
// The first six bytes of the detoured routine, then the rest of the simulator's stand-in: it
// undoes them, records its call with its object and returns 0.
constexpr std::uint8_t kDetourEntry[6] = {0x83, 0xEC, 0x10, 0x56, 0x8B, 0xF1};

std::uint32_t AddressOf(const void* p) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

std::string HexOf(std::uint32_t address, int count) {
  std::uint8_t bytes[8];
  Peek(address, bytes, count);
  std::string text;
  for (int i = 0; i < count; ++i) {
    char part[4];
    std::snprintf(part, sizeof part, "%s%02X", i ? " " : "", bytes[i]);
    text += part;
  }
  return text;
}

nlohmann::json Floats(const float* values, int count) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < count; ++i) list.push_back(values[i]);
  return list;
}

void Row(float* row, float x, float y, float z) {
  row[0] = x;
  row[1] = y;
  row[2] = z;
  row[3] = 0;
}

}  // namespace

// False (and the event counted) while the recorder is quiet: callers then build no text.
bool Recording() { return !Recorder::Get().CountIfQuiet(); }

namespace {

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace
}  // namespace gamesim

using gamesim::CameraWorld;

// The game's routines, reached by jumps planted at their addresses. Matrices are the game's
// 64-byte rows (right, up, at, position of four floats each); quaternions x, y, z, w.
extern "C" {

__attribute__((thiscall)) void gamesim_after_camera_a(void* character) {
  if (gamesim::Recording())
    CameraWorld::Get().RecordCall("after-camera A ecx=" +
                                  gamesim::Hex(gamesim::AddressOf(character)));
}

__attribute__((thiscall)) void gamesim_after_camera_b(void* camera, int argument) {
  if (gamesim::Recording())
    CameraWorld::Get().RecordCall("after-camera B ecx=" + gamesim::Hex(gamesim::AddressOf(camera)) +
                                  " arg=" + std::to_string(argument));
}

__attribute__((thiscall)) bool gamesim_player_test(void* character) {
  return CameraWorld::Get().player_test();
}

bool __cdecl gamesim_vertical_line(const float* origin, float lowest_z, void* col_point,
                                   void** entity, int buildings, int vehicles, int peds,
                                   int objects, int dummies, int see_through, void* poly) {
  CameraWorld& world = CameraWorld::Get();
  char text[160];
  std::snprintf(text, sizeof text, "vertical line z=%g to %g flags %d%d%d%d%d%d poly=%s",
                origin ? origin[2] : -1.0f, lowest_z, buildings & 0xFF, vehicles & 0xFF,
                peds & 0xFF, objects & 0xFF, dummies & 0xFF, see_through & 0xFF,
                poly ? "set" : "null");
  if (gamesim::Recording()) world.RecordCall(text);
  if (!world.ground()) return false;
  if (col_point != nullptr) std::memset(col_point, 0, 0x2C);
  if (entity != nullptr) *entity = nullptr;
  return true;
}

void* __cdecl gamesim_animation_by_name(void* clump, const char* name) {
  CameraWorld& world = CameraWorld::Get();
  if (name == nullptr || !world.AnimationRunning(name)) return nullptr;
  return world.NamedAssociation(name);
}

void* __cdecl gamesim_animation_by_id(void* clump, unsigned id) {
  CameraWorld& world = CameraWorld::Get();
  if (gamesim::Recording()) world.RecordCall("animation by id " + std::to_string(id));
  return world.NumberedAssociation(static_cast<int>(id));
}

void* __cdecl gamesim_blend_animation(void* clump, int group, int id, float delta) {
  CameraWorld& world = CameraWorld::Get();
  if (gamesim::Recording())
    world.RecordCall("blend animation group=" + std::to_string(group) +
                     " id=" + std::to_string(id) + " delta=" + gamesim::Number(delta));
  return world.NumberedAssociation(static_cast<int>(id));
}

__attribute__((thiscall)) int gamesim_vehicle_class(void* vehicle) {
  CameraWorld& world = CameraWorld::Get();
  if (gamesim::Recording())
    world.RecordCall("vehicle class ecx=" + gamesim::Hex(gamesim::AddressOf(vehicle)));
  return world.vehicle_class();
}

__attribute__((thiscall)) void gamesim_rotation_matrix(float* m, float x, float y, float z) {
  gamesim::RotationFromAngles(m, x, y, z);
}

// this := this x b: each row of b combines this's rotation rows; b's position is moved by this.
__attribute__((thiscall)) void gamesim_matrix_multiply(float* a, const float* b) {
  gamesim::MultiplyInto(a, b);
  if (gamesim::Recording()) CameraWorld::Get().RecordCall("matrix multiply");
}

// The angles about x, y and z (radians) of the rotation rows, in the order x, y, z.
__attribute__((thiscall)) void gamesim_euler_angles(const float* m, float* x, float* y, float* z,
                                                    unsigned flags) {
  gamesim::AnglesOf(m, x, y, z);
  if (gamesim::Recording()) {
    CameraWorld::Get().RecordCall("euler angles flags=" + std::to_string(flags));
  }
}

void* __cdecl gamesim_skin_hierarchy(void* clump) { return CameraWorld::Get().SkinHierarchy(); }

int __cdecl gamesim_bone_index(void* hierarchy, int bone) {
  return CameraWorld::Get().BoneIndex(bone);
}

float* __cdecl gamesim_bone_matrices(void* hierarchy) { return CameraWorld::Get().BoneMatrices(); }

__attribute__((thiscall)) void gamesim_quaternion_from_matrix(float* q, const float* m) {
  gamesim::QuaternionFromMatrix(q, m);
}

__attribute__((thiscall)) void gamesim_quaternion_slerp(float* q, const float* from,
                                                        const float* to, float t) {
  gamesim::Slerp(q, from, to, t);
  if (gamesim::Recording()) CameraWorld::Get().RecordCall("slerp t=" + gamesim::Number(t));
}

__attribute__((thiscall)) void gamesim_quaternion_to_matrix(const float* q, float* m) {
  gamesim::MatrixFromQuaternion(q, m);
}

__attribute__((thiscall)) void* gamesim_weapon_test(void* task_manager) {
  CameraWorld& world = CameraWorld::Get();
  if (gamesim::Recording())
    world.RecordCall("weapon test ecx=" + gamesim::Hex(gamesim::AddressOf(task_manager)));
  static std::uint8_t gun_task[64];
  return world.weapon_in_use() ? gun_task : nullptr;
}

__attribute__((thiscall)) bool gamesim_virtual_test_48(void* character) {
  return CameraWorld::Get().virtual48();
}

__attribute__((thiscall)) int gamesim_other_virtual(void* character) {
  if (gamesim::Recording())
    CameraWorld::Get().RecordCall("unexpected virtual call ecx=" +
                                  gamesim::Hex(gamesim::AddressOf(character)));
  return 0;
}

void* __cdecl gamesim_raster_create(int width, int height, int depth, int flags) {
  if (gamesim::Recording())
    CameraWorld::Get().RecordCall("raster create " + std::to_string(width) + "x" +
                                  std::to_string(height) + " depth " + std::to_string(depth) +
                                  " flags " + gamesim::Hex(static_cast<std::uint32_t>(flags)));
  return gamesim::GuiWorld::Get().CreateRaster(width, height);
}

std::uint8_t* __cdecl gamesim_raster_lock(void* raster, unsigned level, int mode) {
  return gamesim::GuiWorld::Get().LockRaster(raster);
}

void* __cdecl gamesim_raster_unlock(void* raster) {
  gamesim::GuiWorld::Get().UnlockRaster(raster);
  return raster;
}

void* __cdecl gamesim_texture_create(void* raster) {
  if (gamesim::Recording()) CameraWorld::Get().RecordCall("texture create");
  return gamesim::GuiWorld::Get().CreateTexture(raster, "caption");
}
}

namespace gamesim {

CameraWorld& CameraWorld::Get() {
  static CameraWorld world;
  return world;
}

void CameraWorld::RecordCall(const std::string& text) { Recorder::Get().Event(text); }

void* CameraWorld::NamedAssociation(const char* name) {
  auto found = named_.find(std::string_view(name));
  if (found == named_.end()) found = named_.emplace(name, AssociationRecord{}).first;
  return found->second.bytes;
}

void* CameraWorld::NumberedAssociation(int id) { return numbered_[id].bytes; }

int CameraWorld::BoneIndex(int bone) const {
  for (int i = 0; i < 6; ++i) {
    if (kBoneIds[i] == bone) return i;
  }
  return -1;
}

std::uint32_t CameraWorld::PlayerAddress() const { return AddressOf(ped_); }
std::uint32_t CameraWorld::OtherPedAddress() const { return AddressOf(other_ped_); }

bool CameraWorld::InVehicle() const {
  return PedField<void*>(ped_record::kVehicle) != nullptr &&
         (PedField<std::uint32_t>(ped_record::kFlags) & kInVehicleFlag) != 0 &&
         PedField<std::int32_t>(ped_record::kState) != kStateOnFoot;
}

void CameraWorld::Plant(const CameraLayout& layout) {
  layout_ = &layout;
  for (void*& entry : vtable_) entry = reinterpret_cast<void*>(&gamesim_other_virtual);
  vtable_[ped_record::kVirtualTestSlot] = reinterpret_cast<void*>(&gamesim_virtual_test_48);
  for (std::uint8_t* ped : {ped_, other_ped_}) {
    *reinterpret_cast<void***>(ped) = vtable_;
    *reinterpret_cast<float**>(ped + ped_record::kMatrix) = ped_matrix_;
    *reinterpret_cast<void**>(ped + ped_record::kClump) = clump_;
    *reinterpret_cast<std::int32_t*>(ped + ped_record::kState) = kStateOnFoot;
  }
  PedField<void*>(ped_record::kTaskManager) = task_manager_;
  PedField<void*>(ped_record::kHeadNode) = &head_node_;
  head_node_.frame = &head_frame_;
  head_node_.node_id = 5;
  hierarchy_ = {0, 6, bone_matrices_[0]};
  *reinterpret_cast<std::uint16_t*>(vehicle_ + ped_record::kModel) = 411;
  ped_matrix_[14] = 10.0f;  // standing at (0, 0, 10)
  RebuildCharacter();

  PokeValue<std::uint32_t>(layout.player_character, PlayerAddress());
  const std::uint32_t cam = layout.camera;
  std::vector<std::uint8_t> zero(camera_record::kSize, 0);
  Poke(cam, zero.data(), zero.size());
  PokeValue<std::uint8_t>(cam + camera_record::kEnabled, 1);
  PokeValue<std::int32_t>(cam + camera_record::kOnFootLevel, 1);
  PokeValue<std::int32_t>(cam + camera_record::kVehicleLevel, 1);
  PokeValue<std::uint16_t>(cam + camera_record::kMode, 4);
  PokeValue<float>(cam + camera_record::kStoredFieldOfView, 70.0f);
  PokeValue<float>(layout.field_of_view, 70.0f);
  PokeValue<float>(layout.screen_fraction_x, 0.53f);
  PokeValue<float>(layout.screen_fraction_y, 0.4f);
  PokeValue<std::uint8_t>(layout.suspend, 0);
  std::uint8_t pad[0x120] = {};
  Poke(layout.pad, pad, sizeof pad);

  std::vector<std::uint8_t> detour(kDetourEntry, kDetourEntry + 6);
  const std::vector<std::uint8_t> rest = {
      0x5E,                    // pop esi
      0x83, 0xC4, 0x10,        // add esp, 16
      0x51,                    // push ecx
      0x68, 0,    0,    0, 0,  // push id
      0xB8, 0,    0,    0, 0,  // mov eax, gamesim_routine_called
      0xFF, 0xD0,              // call eax
      0x83, 0xC4, 0x08,        // add esp, 8
      0x31, 0xC0,              // xor eax, eax
      0xC3,                    // ret
  };
  detour.insert(detour.end(), rest.begin(), rest.end());
  quillon::StoreU32(&detour[6 + 6], kDetourRoutineId);
  quillon::StoreU32(&detour[6 + 11],
                    AddressOf(reinterpret_cast<const void*>(&gamesim_routine_called)));
  Poke(layout.detour_entry, detour.data(), detour.size());
  if (layout.nop_block != 0) Poke(layout.nop_block, kNopBlockBytes, sizeof kNopBlockBytes);
  for (const CameraPatchSite& site : layout.switch_sites) Poke(site.address, site.game, site.size);
  PokeValue<std::uint8_t>(layout.look_blend_byte, 0);
  for (std::uint32_t word : layout.turn_words) Poke(word, kTurnWordBytes, sizeof kTurnWordBytes);

  const std::pair<std::uint32_t, const void*> routines[] = {
      {layout.after_camera_a, reinterpret_cast<const void*>(&gamesim_after_camera_a)},
      {layout.after_camera_b, reinterpret_cast<const void*>(&gamesim_after_camera_b)},
      {layout.player_test, reinterpret_cast<const void*>(&gamesim_player_test)},
      {layout.vertical_line_test, reinterpret_cast<const void*>(&gamesim_vertical_line)},
      {layout.animation_by_name, reinterpret_cast<const void*>(&gamesim_animation_by_name)},
      {layout.animation_by_id, reinterpret_cast<const void*>(&gamesim_animation_by_id)},
      {layout.blend_animation, reinterpret_cast<const void*>(&gamesim_blend_animation)},
      {layout.vehicle_class, reinterpret_cast<const void*>(&gamesim_vehicle_class)},
      {layout.rotation_matrix, reinterpret_cast<const void*>(&gamesim_rotation_matrix)},
      {layout.matrix_multiply, reinterpret_cast<const void*>(&gamesim_matrix_multiply)},
      {layout.euler_angles, reinterpret_cast<const void*>(&gamesim_euler_angles)},
      {layout.skin_hierarchy, reinterpret_cast<const void*>(&gamesim_skin_hierarchy)},
      {layout.bone_index, reinterpret_cast<const void*>(&gamesim_bone_index)},
      {layout.bone_matrices, reinterpret_cast<const void*>(&gamesim_bone_matrices)},
      {layout.quaternion_from_matrix,
       reinterpret_cast<const void*>(&gamesim_quaternion_from_matrix)},
      {layout.quaternion_slerp, reinterpret_cast<const void*>(&gamesim_quaternion_slerp)},
      {layout.quaternion_to_matrix, reinterpret_cast<const void*>(&gamesim_quaternion_to_matrix)},
      {layout.weapon_test, reinterpret_cast<const void*>(&gamesim_weapon_test)},
      {layout.raster_create, reinterpret_cast<const void*>(&gamesim_raster_create)},
      {layout.raster_lock, reinterpret_cast<const void*>(&gamesim_raster_lock)},
      {layout.raster_unlock, reinterpret_cast<const void*>(&gamesim_raster_unlock)},
      {layout.texture_create, reinterpret_cast<const void*>(&gamesim_texture_create)},
  };
  for (const auto& [address, target] : routines) PlantJump(address, target);
}

void CameraWorld::OpenData() {
  Protect(layout_->camera, camera_record::kSize, PAGE_READWRITE);
  for (std::uint32_t address :
       {layout_->player_character, layout_->field_of_view, layout_->screen_fraction_x,
        layout_->screen_fraction_y, layout_->suspend}) {
    Protect(address, 4, PAGE_READWRITE);
  }
  Protect(layout_->pad, 0x120, PAGE_READWRITE);
}

bool CameraWorld::Act(const std::string& action) {
  const std::size_t equals = action.find('=');
  const std::string name = action.substr(0, equals);
  const std::string value = equals == std::string::npos ? "" : action.substr(equals + 1);
  const int number = std::atoi(value.c_str());
  const std::uint32_t cam = layout_->camera;
  if (name == "view") {
    if (InVehicle()) {
      const auto level = PeekValue<std::int32_t>(cam + camera_record::kVehicleLevel);
      PokeValue<std::int32_t>(cam + camera_record::kVehicleLevel, level == 0 ? 5 : level - 1);
    } else {
      const auto level = PeekValue<std::int32_t>(cam + camera_record::kOnFootLevel);
      PokeValue<std::int32_t>(cam + camera_record::kOnFootLevel, level == 1 ? 3 : level - 1);
    }
  } else if (name == "enter") {
    if (!value.empty()) *reinterpret_cast<std::uint16_t*>(vehicle_ + ped_record::kModel) = number;
    PedField<void*>(ped_record::kVehicle) = vehicle_;
    PedField<std::uint32_t>(ped_record::kFlags) |= kInVehicleFlag;
    PedField<std::int32_t>(ped_record::kState) = kStateDriving;
  } else if (name == "leave") {
    PedField<void*>(ped_record::kVehicle) = nullptr;
    PedField<std::uint32_t>(ped_record::kFlags) &= ~kInVehicleFlag;
    PedField<std::int32_t>(ped_record::kState) = kStateOnFoot;
  } else if (name == "walk" || name == "stop") {
    stick_x_ = 0;
    stick_y_ = name == "walk" ? -128 : 0;
  } else if (name == "stick") {
    const std::size_t comma = value.find(',');
    if (comma == std::string::npos) return false;
    stick_x_ = static_cast<std::int16_t>(std::atoi(value.c_str()));
    stick_y_ = static_cast<std::int16_t>(std::atoi(value.c_str() + comma + 1));
  } else if (name == "model") {
    PedField<std::uint16_t>(ped_record::kModel) = static_cast<std::uint16_t>(number);
  } else if (name == "suspend") {
    PokeValue<std::uint8_t>(layout_->suspend, static_cast<std::uint8_t>(number));
  } else if (name == "enabled") {
    PokeValue<std::uint8_t>(cam + camera_record::kEnabled, static_cast<std::uint8_t>(number));
  } else if (name == "anim") {
    running_.insert(value);
  } else if (name == "anim-") {
    running_.erase(value);
  } else if (name == "mode") {
    PokeValue<std::uint16_t>(cam + camera_record::kMode, static_cast<std::uint16_t>(number));
  } else if (name == "word412") {
    PokeValue<std::uint16_t>(cam + camera_record::kWord412, static_cast<std::uint16_t>(number));
  } else if (name == "look") {
    const char* names[] = {"behind", "left", "right"};
    for (int i = 0; i < 3; ++i) {
      PokeValue<std::uint8_t>(cam + camera_record::kLookBehind + i, value == names[i] ? 1 : 0);
    }
    if (value != "none" && value != "behind" && value != "left" && value != "right") return false;
  } else if (name == "class") {
    vehicle_class_ = number;
  } else if (name == "player-test") {
    player_test_ = number != 0;
  } else if (name == "ground") {
    ground_ = number != 0;
  } else if (name == "weapon") {
    weapon_in_use_ = number != 0;
  } else if (name == "byte65") {
    PedField<std::uint8_t>(ped_record::kByte65) = static_cast<std::uint8_t>(number);
  } else if (name == "virtual48") {
    virtual48_ = number != 0;
  } else if (name == "group") {
    PedField<std::int32_t>(ped_record::kMovementGroup) = number;
  } else if (name == "setup") {
    setup_requested_ = true;
  } else {
    return false;
  }
  return true;
}

// The character's matrix from its heading (radians; 0 faces +y) and position, and its skeleton:
// the head (bone 5) above it, its right row along the character's forward direction.
void CameraWorld::RebuildCharacter() {
  const float h = PedField<float>(ped_record::kHeading);
  const float c = std::cos(h), s = std::sin(h);
  Row(ped_matrix_, c, s, 0);
  Row(ped_matrix_ + 4, -s, c, 0);
  Row(ped_matrix_ + 8, 0, 0, 1);
  const float* p = ped_matrix_ + 12;
  for (int i = 0; i < 6; ++i) {
    float* m = bone_matrices_[i];
    Row(m, 1, 0, 0);
    Row(m + 4, 0, 1, 0);
    Row(m + 8, 0, 0, 1);
    Row(m + 12, p[0], p[1], p[2] + 0.1f * i);
  }
  float* head = bone_matrices_[BoneIndex(5)];
  Row(head, -s, c, 0);
  Row(head + 4, 0, 0, 1);
  Row(head + 8, c, s, 0);
  Row(head + 12, p[0] - s * 0.05f, p[1] + c * 0.05f, p[2] + kHeadHeight);
  head[15] = 1;
  head_frame_ = InterpFrame{{0, 0, 0, 1}, {0, 0.08f, 0}};
}

void CameraWorld::BeginFrame() {
  if ((stick_x_ != 0 || stick_y_ != 0) && !InVehicle()) {
    const float h = PedField<float>(ped_record::kHeading);
    const float forward = -stick_y_ / 128.0f * kWalkStep;
    const float side = stick_x_ / 128.0f * kWalkStep;
    ped_matrix_[12] += -std::sin(h) * forward + std::cos(h) * side;
    ped_matrix_[13] += std::cos(h) * forward + std::sin(h) * side;
  }
  PokeValue<std::int16_t>(layout_->pad, stick_x_);
  PokeValue<std::int16_t>(layout_->pad + 2, stick_y_);
  RebuildCharacter();
  last_written_.clear();
}

void CameraWorld::MarkCamera() {
  for (const auto& range : kMarkedRanges) {
    std::vector<std::uint8_t> marker(range[1] - range[0], kMarker);
    Poke(layout_->camera + range[0], marker.data(), marker.size());
  }
}

bool CameraWorld::CameraWritten() const {
  for (const auto& range : kMarkedRanges) {
    std::vector<std::uint8_t> bytes(range[1] - range[0]);
    Peek(layout_->camera + range[0], bytes.data(), bytes.size());
    for (std::uint8_t b : bytes) {
      if (b != kMarker) return true;
    }
  }
  return false;
}

bool CameraWorld::TakeWrites() {
  if (!CameraWritten()) return false;
  last_written_.resize(camera_record::kSize);
  Peek(layout_->camera, last_written_.data(), last_written_.size());
  return true;
}

void CameraWorld::RoutineRan(int point) {
  if (point != 4 || layout_ == nullptr) return;
  written_before_routine_ = TakeWrites();
  MarkCamera();
}

nlohmann::json CameraWorld::FrameState() const {
  const std::uint32_t cam = layout_->camera;
  nlohmann::json state;
  state["on_foot_level"] = PeekValue<std::int32_t>(cam + camera_record::kOnFootLevel);
  state["vehicle_level"] = PeekValue<std::int32_t>(cam + camera_record::kVehicleLevel);
  state["near_clip_flag"] = PeekValue<std::uint8_t>(cam + camera_record::kNearClipFlag);
  state["near_clip"] = PeekValue<float>(cam + camera_record::kNearClip);
  state["field_of_view"] = PeekValue<float>(layout_->field_of_view);
  state["stored_field_of_view"] = PeekValue<float>(cam + camera_record::kStoredFieldOfView);
  state["screen_fractions"] = {PeekValue<float>(layout_->screen_fraction_x),
                               PeekValue<float>(layout_->screen_fraction_y)};
  state["angle544"] = PeekValue<float>(cam + camera_record::kAngle544);
  state["angle560"] = PeekValue<float>(cam + camera_record::kAngle560);
  if (last_written_.size() == camera_record::kSize) {
    auto at = [this](std::uint32_t offset, int count) {
      float values[16];
      std::memcpy(values, last_written_.data() + offset, count * 4);
      return Floats(values, count);
    };
    state["view"] = at(camera_record::kViewMatrix, 16);
    state["source"] = at(camera_record::kSource, 3);
    state["front"] = at(camera_record::kFront, 3);
    state["up"] = at(camera_record::kUp, 3);
  }
  const float* head = bone_matrices_[BoneIndex(5)];
  state["character"] = {{"position", Floats(ped_matrix_ + 12, 3)},
                        {"heading", PedField<float>(ped_record::kHeading)},
                        {"target_heading", PedField<float>(ped_record::kTargetHeading)},
                        {"in_vehicle", InVehicle()},
                        {"head",
                         {{"right", Floats(head, 3)},
                          {"up", Floats(head + 4, 3)},
                          {"at", Floats(head + 8, 3)},
                          {"position", Floats(head + 12, 3)}}},
                        {"head_node_position", Floats(head_frame_.position, 3)},
                        {"head_node_orientation", Floats(head_frame_.orientation, 4)}};
  state["bike_lean"] = *reinterpret_cast<const float*>(vehicle_ + ped_record::kBikeLean);
  const std::uint32_t mouse = FindGuiLayout(layout_->version).mouse_state;
  state["mouse"] = {PeekValue<float>(mouse + 12), PeekValue<float>(mouse + 16)};
  // Blend amount and rate of each association the camera reached by number.
  nlohmann::json blends = nlohmann::json::object();
  for (const auto& [id, record] : numbered_) {
    float amount, rate;
    std::memcpy(&amount, record.bytes + 24, 4);
    std::memcpy(&rate, record.bytes + 28, 4);
    blends[std::to_string(id)] = {amount, rate};
  }
  state["animations"] = blends;
  int on = 0, off = 0;
  for (const CameraPatchSite& site : layout_->switch_sites) {
    std::uint8_t bytes[6];
    Peek(site.address, bytes, site.size);
    on += std::memcmp(bytes, site.first_person, site.size) == 0;
    off += std::memcmp(bytes, site.game, site.size) == 0;
  }
  state["patches"] = on == kCameraPatchSites ? "on" : off == kCameraPatchSites ? "off" : "mixed";
  state["look_byte"] = PeekValue<std::uint8_t>(layout_->look_blend_byte);
  state["turn_words"] = {HexOf(layout_->turn_words[0], 2), HexOf(layout_->turn_words[1], 2)};
  return state;
}

nlohmann::json CameraWorld::CodeState() const {
  nlohmann::json sites = nlohmann::json::array();
  for (const CameraPatchSite& site : layout_->switch_sites) {
    sites.push_back({{"address", Hex(site.address)},
                     {"bytes", HexOf(site.address, site.size)},
                     {"protection", ProtectionAt(site.address)}});
  }
  return {{"detour", HexOf(layout_->detour_entry, 6)},
          {"nop_block", layout_->nop_block ? HexOf(layout_->nop_block, 6) : ""},
          {"switch", sites},
          {"look_byte", HexOf(layout_->look_blend_byte, 1)},
          {"turn_words", {HexOf(layout_->turn_words[0], 6), HexOf(layout_->turn_words[1], 6)}}};
}

bool CameraWorld::DetourPatched() const {
  return PeekValue<std::uint8_t>(layout_->detour_entry) == 0xE9;
}

nlohmann::json CameraWorld::DetourCheck() {
  nlohmann::json result;
  for (const auto& [who, object] :
       {std::pair<const char*, std::uint32_t>{"player", PlayerAddress()},
        {"other", OtherPedAddress()}}) {
    std::vector<std::string> events;
    Recorder::Get().CaptureInto(&events);
    SiteCall call{layout_->detour_entry, object};
    CallSite(call);
    Recorder::Get().CaptureInto(nullptr);
    result[who] = {
        {"al", call.eax & 0xFF}, {"events", events}, {"kept_registers", call.KeptRegisters()}};
  }
  return result;
}

}  // namespace gamesim
