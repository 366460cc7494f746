#pragma once
#include <cstdint>

namespace vantor {

// Every game address and code byte the camera uses, one row per game build (1: the 1.0 US
// executable, 2: 1.01, 3: the Steam build). This is the only place they live; field offsets
// inside the game's records are the same in the three builds and sit below the table.
//
// Calling conventions of the game routines (MSVC 32-bit: thiscall takes its object in ECX and
// removes its stack arguments itself; cdecl leaves them to the caller):
//
// after_camera_a        thiscall on the character, no arguments, no result. Brings the
//                       character's skeleton matrices up to date (the entity's skeleton update).
// after_camera_b        thiscall on the camera record, one bool argument (0), no result. Copies the
//                       camera's view matrix into the renderer's camera.
// player_test           thiscall on the player's character, no arguments, bool in AL. True while
//                       the player may start a mission (on foot, in control, not entering or
//                       leaving a vehicle).
// vertical_line_test    cdecl bool (const float* origin (x, y, z), float lowest_z, void* col_point
//                       (0x2C bytes, written), void** entity (written), bool buildings, bool
//                       vehicles, bool peds, bool objects, bool dummies, bool see_through,
//                       void* stored_poly). True when the line from origin straight down to
//                       lowest_z hits something of the chosen kinds.
// animation_by_name     cdecl void* (void* clump, const char* name): the running animation of
//                       that name on the clump (its blend association), or null.
// animation_by_id       cdecl void* (void* clump, unsigned animation_id): the same by number.
// blend_animation       cdecl void* (void* clump, int group, int animation_id, float blend_delta):
//                       starts (or keeps) the animation of the group blended in at that rate and
//                       returns its association. The association's blend amount is the float 24
//                       bytes in, its blend rate the float 28 bytes in.
// vehicle_class         thiscall on a vehicle, no arguments, int: 1 car, 2 bike, 3 helicopter,
//                       4 boat, 5 plane.
// rotation_matrix       thiscall on a matrix (the game's 0x48-byte matrix: right, up, at,
//                       position rows of four floats, then an attached-matrix pointer and a
//                       flag), three float arguments (angles about x, y and z in radians), no
//                       result. Makes the matrix that rotation with a zero position.
// matrix_multiply       thiscall on a matrix, one argument (const matrix*), no result:
//                       this := this x argument (rows combined as the game does; the position of
//                       the argument moved by this), and the attached matrix updated when set.
// euler_angles          thiscall on a matrix, (float* x, float* y, float* z, unsigned flags):
//                       the matrix's three angles in radians in the order the flags choose.
// skin_hierarchy        cdecl void* (void* clump): the skeleton (animation hierarchy) of a
//                       skinned clump. The character's clump is the pointer 24 bytes in.
// bone_index            cdecl int (void* hierarchy, int bone_id): the index of a bone in the
//                       hierarchy's node list, or -1. The head is bone 5.
// bone_matrices         cdecl float* (void* hierarchy): the hierarchy's array of 64-byte bone
//                       matrices (right, up, at, position rows); the head matrix is the entry of
//                       the head's index.
// quaternion_from_matrix thiscall on a quaternion (x, y, z, w floats), one argument (const
//                       64-byte matrix*), no result: the rotation of the matrix.
// quaternion_slerp      thiscall on a quaternion, (const quaternion* from, const quaternion* to,
//                       float t), no result: this := the spherical blend of the two at t.
// quaternion_to_matrix  thiscall on a quaternion, one argument (64-byte matrix*), no result:
//                       writes the rotation rows of the matrix (its position is left alone).
//                       The three together are the blend of two matrices; the position is
//                       blended linearly by the caller.
// weapon_test           thiscall on the character's task manager (the pointer 1148 bytes into
//                       the character), no arguments, pointer: the gun-handling task the
//                       character is running, or null. Non-null means the current weapon is
//                       in use (aimed or fired).
// raster_create         cdecl void* (int width, int height, int depth, int flags): a new raster;
//                       depth 32 and flags 0x0504 (a texture raster of 8888 pixels) for ours.
// raster_lock           cdecl std::uint8_t* (void* raster, std::uint8_t level, int mode): the
//                       pixels (blue, green, red, alpha; rows top first), mode 1 for writing.
// raster_unlock         cdecl void* (void* raster): ends the lock, returns the raster.
// texture_create        cdecl void* (void* raster): a texture holding the raster (its first
//                       field), the kind GUI::DrawRect draws.

// One place in the game's code that first person changes: `on` is written when it goes on,
// `off` (the game's own bytes) when it goes off.
struct CodePatch {
  std::uint32_t address;
  std::uint8_t size;
  std::uint8_t on[6];
  std::uint8_t off[6];
};

inline constexpr int kSwitchPatchCount = 7;

struct GameAddresses {
  int version;

  // Data.
  std::uint32_t player_character;  // holds the address of the player's character record
  std::uint32_t camera;            // the camera record
  std::uint32_t mouse_state;       // delta x 12 bytes in, delta y 16 bytes in (floats)
  std::uint32_t previous_mouse_state;
  std::uint32_t mouse_scale;       // float
  std::uint32_t field_of_view;     // float, degrees
  std::uint32_t screen_fraction_x; // float: 0.53 in third person, 0.5 in first person
  std::uint32_t screen_fraction_y; // float: 0.4 in third person, 0.5 in first person
  std::uint32_t clock;             // milliseconds, 32-bit
  std::uint32_t screen_width;      // 32-bit
  std::uint32_t screen_height;
  std::uint32_t suspend;           // byte: first person is suspended while it is non-zero
  std::uint32_t pad;               // the first pad (controller) record

  // Start-up patches: a jump at the entry of a member routine to the detour, which goes on 6
  // bytes after the entry (kDetourEntryBytes are the instructions it stands for); six 0x90 bytes
  // at nop_block (0 where the build has none).
  std::uint32_t detour_entry;
  std::uint32_t detour_continue;
  std::uint32_t nop_block;

  CodePatch switch_patches[kSwitchPatchCount];

  // Code bytes the looks write: the on-foot look's blend byte (set to 1 once it has blended out,
  // 0 again when it comes back) and the two vehicle turn words (0F 84 normally, 90 E9 to let a
  // bike turn past its limit on that side: the first for a positive yaw, the second a negative).
  std::uint32_t look_blend_byte;
  std::uint32_t vehicle_turn_words[2];

  // Routines (see above).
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

// The table of build 1, 2 or 3; null for version 0 and any other number (nothing is touched).
const GameAddresses* AddressesFor(int version);

// The first six bytes of the detoured routine (sub esp, 16; push esi; mov esi, ecx).
inline constexpr std::uint8_t kDetourEntryBytes[6] = {0x83, 0xEC, 0x10, 0x56, 0x8B, 0xF1};

// The camera record.
namespace camera {
inline constexpr std::uint32_t kEnabledByte = 43;       // 0: no first person (cut-scenes)
inline constexpr std::uint32_t kNearClipFlag = 49;      // byte
inline constexpr std::uint32_t kVehicleLevel = 180;     // 32-bit view level in a vehicle
inline constexpr std::uint32_t kOnFootLevel = 200;      // 32-bit view level on foot
inline constexpr std::uint32_t kNearClip = 312;         // float
inline constexpr std::uint32_t kLookBehind = 379;       // byte requests
inline constexpr std::uint32_t kLookLeft = 380;
inline constexpr std::uint32_t kLookRight = 381;
inline constexpr std::uint32_t kMode = 384;             // 16-bit camera mode
inline constexpr std::uint32_t kBlendOutWord = 412;     // 16-bit
inline constexpr std::uint32_t kPitch = 544;            // float, radians
inline constexpr std::uint32_t kStoredFieldOfView = 552;
inline constexpr std::uint32_t kHeading = 560;          // float, radians
inline constexpr std::uint32_t kUp = 772;               // 3 floats
inline constexpr std::uint32_t kSource = 784;           // 3 floats
inline constexpr std::uint32_t kFront = 808;            // 3 floats
inline constexpr std::uint32_t kViewMatrix = 2420;      // 64-byte matrix
}  // namespace camera

// A character (and, where it says so, a vehicle: both start as the same entity).
namespace character {
inline constexpr std::uint32_t kMatrix = 20;             // its matrix (position 48 bytes in)
inline constexpr std::uint32_t kClump = 24;              // pointer to its skinned clump
inline constexpr std::uint32_t kModel = 34;              // 16-bit model number (vehicles too)
inline constexpr std::uint32_t kByte65 = 65;             // byte; 1 selects the on-foot look
inline constexpr std::uint32_t kFlags = 1132;            // 32-bit; 0x100 while in a vehicle
inline constexpr std::uint32_t kTaskManager = 1148;      // pointer, for the weapon test
// Pointer to the head node's frame data (the third of its bone nodes); the frame data holds
// its interpolated frame 16 bytes in, which is the node's orientation (x, y, z, w floats) and
// then its local position (three floats, 16 bytes in).
inline constexpr std::uint32_t kHeadNode = 1168;
inline constexpr std::uint32_t kNodeFrame = 16;
inline constexpr std::uint32_t kFrameOrientation = 0;
inline constexpr std::uint32_t kFramePosition = 16;
inline constexpr std::uint32_t kMovementGroup = 1236;    // 32-bit animation group it walks with
inline constexpr std::uint32_t kState = 1328;            // 32-bit
inline constexpr std::uint32_t kHeading = 1368;          // float, radians
inline constexpr std::uint32_t kTargetHeading = 1372;    // float, radians
inline constexpr std::uint32_t kVehicle = 1420;          // pointer
inline constexpr std::uint32_t kInVehicleFlag = 0x100;
inline constexpr std::uint32_t kVirtualTestSlot = 48;    // its vtable's entry 48: a bool test
inline constexpr int kHeadBone = 5;
// A bike's ride lean (float, -1 to 1) where the lean of a bike's rider is applied.
inline constexpr std::uint32_t kBikeLean = 1608;
}  // namespace character

// The pad: the left stick (two signed 16-bit values, x then y) at its start.
namespace pad {
inline constexpr std::uint32_t kLeftStickX = 0;
inline constexpr std::uint32_t kLeftStickY = 2;
inline constexpr std::uint32_t kWord270 = 270;           // 16-bit; bit 0x20 skips the ground test
}  // namespace pad

inline constexpr std::uint32_t kMouseDeltaXOffset = 12;
inline constexpr std::uint32_t kMouseDeltaYOffset = 16;

// The game's build probe and the value build 3 shows once its code is final.
inline constexpr std::uint32_t kVersionProbe = 0x0052B730;
inline constexpr std::uint32_t kVersion3FinalProbe = 0xA301C083;

}  // namespace vantor
