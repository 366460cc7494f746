#pragma once
#include <cstdint>

namespace gamesim {

// The game as Vantor.sp expects to find it, written from the game's side (the simulator's own
// copy of the addresses: a wrong entry in the camera's table shows up as a routine not called,
// a record not written or a patch in the wrong place).
struct CameraPatchSite {
  std::uint32_t address;
  int size;
  std::uint8_t game[6];         // what the game holds there
  std::uint8_t first_person[6]; // what first person writes there
};

inline constexpr int kCameraPatchSites = 7;

struct CameraLayout {
  int version;
  std::uint32_t player_character;  // holds the player's character record
  std::uint32_t camera;
  std::uint32_t field_of_view;
  std::uint32_t screen_fraction_x;
  std::uint32_t screen_fraction_y;
  std::uint32_t suspend;
  std::uint32_t pad;
  std::uint32_t detour_entry;      // a member routine's first instruction
  std::uint32_t nop_block;         // 0: none
  CameraPatchSite switch_sites[kCameraPatchSites];
  std::uint32_t look_blend_byte;
  std::uint32_t turn_words[2];
  std::uint32_t after_camera_a;
  std::uint32_t after_camera_b;
  std::uint32_t player_test;
  std::uint32_t vertical_line_test;
  std::uint32_t animation_by_name;
  std::uint32_t animation_by_id;
  std::uint32_t blend_animation;
  std::uint32_t vehicle_class;
  std::uint32_t rotation_matrix;
  std::uint32_t matrix_multiply;
  std::uint32_t euler_angles;
  std::uint32_t skin_hierarchy;
  std::uint32_t bone_index;
  std::uint32_t bone_matrices;
  std::uint32_t quaternion_from_matrix;
  std::uint32_t quaternion_slerp;
  std::uint32_t quaternion_to_matrix;
  std::uint32_t weapon_test;
  std::uint32_t raster_create;
  std::uint32_t raster_lock;
  std::uint32_t raster_unlock;
  std::uint32_t texture_create;
};

// Build 1, 2 or 3's layout; build 1's for anything else (the unrecognised executable is build
// 1's code).
const CameraLayout& FindCameraLayout(int version);

// Offsets into the game's records.
namespace camera_record {
inline constexpr std::uint32_t kEnabled = 43;
inline constexpr std::uint32_t kNearClipFlag = 49;
inline constexpr std::uint32_t kVehicleLevel = 180;
inline constexpr std::uint32_t kOnFootLevel = 200;
inline constexpr std::uint32_t kNearClip = 312;
inline constexpr std::uint32_t kLookBehind = 379;
inline constexpr std::uint32_t kMode = 384;
inline constexpr std::uint32_t kWord412 = 412;
inline constexpr std::uint32_t kAngle544 = 544;
inline constexpr std::uint32_t kStoredFieldOfView = 552;
inline constexpr std::uint32_t kAngle560 = 560;
inline constexpr std::uint32_t kUp = 772;
inline constexpr std::uint32_t kSource = 784;
inline constexpr std::uint32_t kFront = 808;
inline constexpr std::uint32_t kViewMatrix = 2420;
inline constexpr std::uint32_t kSize = 2600;
}  // namespace camera_record

namespace ped_record {
inline constexpr std::uint32_t kMatrix = 20;
inline constexpr std::uint32_t kClump = 24;
inline constexpr std::uint32_t kModel = 34;
inline constexpr std::uint32_t kByte65 = 65;
inline constexpr std::uint32_t kFlags = 1132;
inline constexpr std::uint32_t kTaskManager = 1148;
inline constexpr std::uint32_t kHeadNode = 1168;
inline constexpr std::uint32_t kMovementGroup = 1236;
inline constexpr std::uint32_t kState = 1328;
inline constexpr std::uint32_t kHeading = 1368;
inline constexpr std::uint32_t kTargetHeading = 1372;
inline constexpr std::uint32_t kVehicle = 1420;
inline constexpr std::uint32_t kSize = 1952;
inline constexpr std::uint32_t kBikeLean = 1608;  // in the vehicle's record
inline constexpr std::uint32_t kVirtualTestSlot = 48;
}  // namespace ped_record

}  // namespace gamesim
