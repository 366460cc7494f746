#include "vantor/win32/game_memory.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vantor::win32 {
namespace {

template <typename T>
T Read(std::uintptr_t address) {
  T value;
  std::memcpy(&value, reinterpret_cast<const void*>(address), sizeof(T));
  return value;
}

template <typename T>
void Write(std::uintptr_t address, T value) {
  std::memcpy(reinterpret_cast<void*>(address), &value, sizeof(T));
}

Vector ReadVector(std::uintptr_t address) { return Read<Vector>(address); }

// The game's own matrix: the 64 bytes of rows, then the matrix it is attached to and a flag.
struct GameMatrix {
  Matrix rows;
  void* attached;
  std::uint32_t owns_attached;
};
static_assert(sizeof(GameMatrix) == 0x48);

struct Quaternion {
  float x, y, z, w;
};

template <typename Signature>
Signature Routine(std::uint32_t address) {
  return reinterpret_cast<Signature>(static_cast<std::uintptr_t>(address));
}

using MemberNoArguments = void(__attribute__((thiscall)) *)(void*);
using MemberTest = bool(__attribute__((thiscall)) *)(void*);
using MemberInt = int(__attribute__((thiscall)) *)(void*);
using MemberPointer = void*(__attribute__((thiscall)) *)(void*);
using MemberWithInt = void(__attribute__((thiscall)) *)(void*, int);
using RotationRoutine = void(__attribute__((thiscall)) *)(GameMatrix*, float, float, float);
using MultiplyRoutine = void(__attribute__((thiscall)) *)(GameMatrix*, const GameMatrix*);
using QuaternionFromMatrix = void(__attribute__((thiscall)) *)(Quaternion*, const Matrix*);
using QuaternionSlerp = void(__attribute__((thiscall)) *)(Quaternion*, const Quaternion*,
                                                           const Quaternion*, float);
using QuaternionToMatrix = void(__attribute__((thiscall)) *)(Quaternion*, Matrix*);
using LineTest = bool (*)(const float*, float, void*, void**, bool, bool, bool, bool, bool, bool,
                          void*);
using ByName = void* (*)(void*, const char*);
using ClumpRoutine = void* (*)(void*);
using BoneIndex = int (*)(void*, int);
using BoneMatrices = Matrix* (*)(void*);
using BlendAnimation = void* (*)(void*, int, int, float);
using RasterCreate = void* (*)(int, int, int, int);
using RasterLock = std::uint8_t* (*)(void*, std::uint8_t, int);
using RasterUnlock = void* (*)(void*);
using TextureCreate = void* (*)(void*);

constexpr float kMovementBlendRate = 4.0f;
constexpr std::uint32_t kAssociationBlendAmount = 24;

}  // namespace

bool WriteCode(std::uint32_t address, const void* bytes, std::size_t size) {
  void* at = reinterpret_cast<void*>(static_cast<std::uintptr_t>(address));
  DWORD old_protection = 0;
  if (!VirtualProtect(at, size, PAGE_EXECUTE_READWRITE, &old_protection)) return false;
  std::memcpy(at, bytes, size);
  DWORD ignored = 0;
  VirtualProtect(at, size, old_protection, &ignored);
  FlushInstructionCache(GetCurrentProcess(), at, size);
  return true;
}

void GameMemory::SelectVersion(int version) {
  if (const GameAddresses* table = AddressesFor(version)) addresses_ = table;
}

std::uint32_t GameMemory::Clock() { return Read<std::uint32_t>(addresses_->clock); }
int GameMemory::ScreenWidth() { return Read<int>(addresses_->screen_width); }
int GameMemory::ScreenHeight() { return Read<int>(addresses_->screen_height); }
bool GameMemory::Suspended() { return Read<std::uint8_t>(addresses_->suspend) != 0; }
float GameMemory::FieldOfView() { return Read<float>(addresses_->field_of_view); }
void GameMemory::SetFieldOfView(float degrees) { Write(addresses_->field_of_view, degrees); }

void GameMemory::SetScreenFractions(float first, float second) {
  Write(addresses_->screen_fraction_x, first);
  Write(addresses_->screen_fraction_y, second);
}

float GameMemory::MouseDeltaX() {
  return Read<float>(addresses_->mouse_state + kMouseDeltaXOffset);
}
float GameMemory::MouseDeltaY() {
  return Read<float>(addresses_->mouse_state + kMouseDeltaYOffset);
}
void GameMemory::SetMouseDeltas(float x, float y) {
  Write(addresses_->mouse_state + kMouseDeltaXOffset, x);
  Write(addresses_->mouse_state + kMouseDeltaYOffset, y);
}
float GameMemory::MouseScale() { return Read<float>(addresses_->mouse_scale); }
std::int16_t GameMemory::StickX() { return Read<std::int16_t>(addresses_->pad + pad::kLeftStickX); }
std::int16_t GameMemory::StickY() { return Read<std::int16_t>(addresses_->pad + pad::kLeftStickY); }
std::uint16_t GameMemory::PadWord270() {
  return Read<std::uint16_t>(addresses_->pad + pad::kWord270);
}
short GameMemory::KeyState(int virtual_key) { return GetKeyState(virtual_key); }

int GameMemory::OnFootViewLevel() { return Read<int>(Camera() + camera::kOnFootLevel); }
void GameMemory::SetOnFootViewLevel(int level) { Write(Camera() + camera::kOnFootLevel, level); }
int GameMemory::VehicleViewLevel() { return Read<int>(Camera() + camera::kVehicleLevel); }
void GameMemory::SetVehicleViewLevel(int level) { Write(Camera() + camera::kVehicleLevel, level); }
std::uint8_t GameMemory::CameraByte43() {
  return Read<std::uint8_t>(Camera() + camera::kEnabledByte);
}
void GameMemory::SetNearClipFlag(std::uint8_t flag) { Write(Camera() + camera::kNearClipFlag, flag); }
void GameMemory::SetNearClip(float distance) { Write(Camera() + camera::kNearClip, distance); }
std::uint16_t GameMemory::CameraMode() { return Read<std::uint16_t>(Camera() + camera::kMode); }
bool GameMemory::LookBehind() { return Read<std::uint8_t>(Camera() + camera::kLookBehind) != 0; }
bool GameMemory::LookLeft() { return Read<std::uint8_t>(Camera() + camera::kLookLeft) != 0; }
bool GameMemory::LookRight() { return Read<std::uint8_t>(Camera() + camera::kLookRight) != 0; }
std::uint16_t GameMemory::CameraWord412() {
  return Read<std::uint16_t>(Camera() + camera::kBlendOutWord);
}
float GameMemory::StoredFieldOfView() {
  return Read<float>(Camera() + camera::kStoredFieldOfView);
}
void GameMemory::SetStoredFieldOfView(float degrees) {
  Write(Camera() + camera::kStoredFieldOfView, degrees);
}
void GameMemory::SetCameraAngle544(float radians) { Write(Camera() + camera::kPitch, radians); }
void GameMemory::SetCameraAngle560(float radians) { Write(Camera() + camera::kHeading, radians); }
void GameMemory::SetViewMatrix(const Matrix& matrix) { Write(Camera() + camera::kViewMatrix, matrix); }
void GameMemory::SetSource(const Vector& point) { Write(Camera() + camera::kSource, point); }
void GameMemory::SetFront(const Vector& direction) { Write(Camera() + camera::kFront, direction); }
void GameMemory::SetUp(const Vector& direction) { Write(Camera() + camera::kUp, direction); }

std::uintptr_t GameMemory::Character() {
  return Read<std::uint32_t>(addresses_->player_character);
}

std::uintptr_t GameMemory::Vehicle() {
  const std::uintptr_t character = Character();
  return character == 0 ? 0 : Read<std::uint32_t>(character + character::kVehicle);
}

void* GameMemory::PlayerCharacter() { return reinterpret_cast<void*>(Character()); }

Matrix GameMemory::CharacterMatrix() {
  const std::uintptr_t character = Character();
  const std::uintptr_t matrix =
      character == 0 ? 0 : Read<std::uint32_t>(character + character::kMatrix);
  return matrix == 0 ? IdentityMatrix() : Read<Matrix>(matrix);
}

int GameMemory::CharacterModel() {
  const std::uintptr_t character = Character();
  return character == 0 ? 0 : Read<std::uint16_t>(character + character::kModel);
}

bool GameMemory::CharacterHasVehicle() { return Vehicle() != 0; }

std::uint32_t GameMemory::CharacterFlags() {
  const std::uintptr_t character = Character();
  return character == 0 ? 0 : Read<std::uint32_t>(character + character::kFlags);
}

int GameMemory::CharacterState() {
  const std::uintptr_t character = Character();
  return character == 0 ? 0 : Read<int>(character + character::kState);
}

float GameMemory::CharacterHeading() {
  const std::uintptr_t character = Character();
  return character == 0 ? 0 : Read<float>(character + character::kHeading);
}

void GameMemory::SetCharacterHeadings(float current, float target) {
  const std::uintptr_t character = Character();
  if (character == 0) return;
  Write(character + character::kHeading, current);
  Write(character + character::kTargetHeading, target);
}

void GameMemory::SetCharacterHeading(float current) {
  const std::uintptr_t character = Character();
  if (character != 0) Write(character + character::kHeading, current);
}

std::uint8_t GameMemory::CharacterByte65() {
  const std::uintptr_t character = Character();
  return character == 0 ? 0 : Read<std::uint8_t>(character + character::kByte65);
}

int GameMemory::VehicleModel() {
  const std::uintptr_t vehicle = Vehicle();
  return vehicle == 0 ? 0 : Read<std::uint16_t>(vehicle + character::kModel);
}

bool GameMemory::AnimationRunning(const char* name) {
  const std::uintptr_t character = Character();
  if (character == 0) return false;
  void* clump = Read<void*>(character + character::kClump);
  if (clump == nullptr) return false;
  return Routine<ByName>(addresses_->animation_by_name)(clump, name) != nullptr;
}

bool GameMemory::CharacterTest() {
  void* character = PlayerCharacter();
  return character != nullptr && Routine<MemberTest>(addresses_->player_test)(character);
}

bool GameMemory::WeaponTest() {
  const std::uintptr_t character = Character();
  if (character == 0) return false;
  void* tasks = Read<void*>(character + character::kTaskManager);
  return tasks != nullptr && Routine<MemberPointer>(addresses_->weapon_test)(tasks) != nullptr;
}

bool GameMemory::CharacterVirtualTest48() {
  void* character = PlayerCharacter();
  if (character == nullptr) return false;
  void** table = Read<void**>(reinterpret_cast<std::uintptr_t>(character));
  return reinterpret_cast<MemberTest>(table[character::kVirtualTestSlot])(character);
}

bool GameMemory::VerticalLineHits(const Vector& from, const Vector& to) {
  const float origin[3] = {from.x, from.y, from.z};
  alignas(4) std::uint8_t point[0x2C] = {};
  void* entity = nullptr;
  return Routine<LineTest>(addresses_->vertical_line_test)(origin, to.z, point, &entity, true,
                                                            true, false, true, false, false,
                                                            nullptr);
}

int GameMemory::VehicleClass() {
  const std::uintptr_t vehicle = Vehicle();
  if (vehicle == 0) return 0;
  return Routine<MemberInt>(addresses_->vehicle_class)(reinterpret_cast<void*>(vehicle));
}

Matrix GameMemory::RotationMatrix(float x, float y, float z) {
  GameMatrix matrix{};
  Routine<RotationRoutine>(addresses_->rotation_matrix)(&matrix, x, y, z);
  return matrix.rows;
}

void GameMemory::ApplyMatrix(Matrix* matrix, const Matrix& rotation) {
  GameMatrix target{*matrix, nullptr, 0};
  const GameMatrix argument{rotation, nullptr, 0};
  Routine<MultiplyRoutine>(addresses_->matrix_multiply)(&target, &argument);
  *matrix = target.rows;
}

Matrix GameMemory::BlendMatrices(const Matrix& from, const Matrix& to, float factor) {
  Quaternion a{}, b{}, blended{};
  Routine<QuaternionFromMatrix>(addresses_->quaternion_from_matrix)(&a, &from);
  Routine<QuaternionFromMatrix>(addresses_->quaternion_from_matrix)(&b, &to);
  Routine<QuaternionSlerp>(addresses_->quaternion_slerp)(&blended, &a, &b, factor);
  Matrix result = to;
  Routine<QuaternionToMatrix>(addresses_->quaternion_to_matrix)(&blended, &result);
  result.position = from.position * (1 - factor) + to.position * factor;
  return result;
}

Matrix GameMemory::HeadMatrix() {
  const std::uintptr_t character = Character();
  void* clump = character == 0 ? nullptr : Read<void*>(character + character::kClump);
  void* hierarchy =
      clump == nullptr ? nullptr : Routine<ClumpRoutine>(addresses_->skin_hierarchy)(clump);
  if (hierarchy == nullptr) return CharacterMatrix();
  const int index = Routine<BoneIndex>(addresses_->bone_index)(hierarchy, character::kHeadBone);
  Matrix* matrices = Routine<BoneMatrices>(addresses_->bone_matrices)(hierarchy);
  if (index < 0 || matrices == nullptr) return CharacterMatrix();
  return matrices[index];
}

std::uintptr_t GameMemory::HeadNodeFrame() {
  const std::uintptr_t character = Character();
  if (character == 0) return 0;
  const std::uintptr_t node = Read<std::uint32_t>(character + character::kHeadNode);
  return node == 0 ? 0 : Read<std::uint32_t>(node + character::kNodeFrame);
}

Vector GameMemory::HeadNodePosition() {
  const std::uintptr_t frame = HeadNodeFrame();
  return frame == 0 ? Vector{0, 0, 0} : ReadVector(frame + character::kFramePosition);
}

void GameMemory::SetHeadNodePosition(const Vector& position) {
  const std::uintptr_t frame = HeadNodeFrame();
  if (frame != 0) Write(frame + character::kFramePosition, position);
}

void GameMemory::ApplyLean(float lean) {
  const std::uintptr_t vehicle = Vehicle();
  if (vehicle != 0) Write(vehicle + character::kBikeLean, lean);
}

// Turns the head node about its local up axis, a whole lean being a quarter turn.
void GameMemory::TurnHead(float lean) {
  const std::uintptr_t frame = HeadNodeFrame();
  if (frame == 0) return;
  const Quaternion q = Read<Quaternion>(frame + character::kFrameOrientation);
  const float half = lean * 0.7853982f;
  const Quaternion turn{0, 0, std::sin(half), std::cos(half)};
  const Quaternion turned{
      q.w * turn.x + q.x * turn.w + q.y * turn.z - q.z * turn.y,
      q.w * turn.y - q.x * turn.z + q.y * turn.w + q.z * turn.x,
      q.w * turn.z + q.x * turn.y - q.y * turn.x + q.z * turn.w,
      q.w * turn.w - q.x * turn.x - q.y * turn.y - q.z * turn.z};
  Write(frame + character::kFrameOrientation, turned);
}

bool GameMemory::AlternateMovementGroup() {
  const std::uintptr_t character = Character();
  return character != 0 && Read<int>(character + character::kMovementGroup) != 0;
}

void GameMemory::SetMovementBlend(int animation, float x, float y) {
  const std::uintptr_t character = Character();
  void* clump = character == 0 ? nullptr : Read<void*>(character + character::kClump);
  if (clump == nullptr) return;
  const int group = Read<int>(character + character::kMovementGroup);
  void* association = Routine<BlendAnimation>(addresses_->blend_animation)(
      clump, group, animation, kMovementBlendRate);
  if (association == nullptr) return;
  const float amount = std::min(1.0f, std::sqrt(x * x + y * y));
  Write(reinterpret_cast<std::uintptr_t>(association) + kAssociationBlendAmount, amount);
}

void GameMemory::AfterCameraA() {
  void* character = PlayerCharacter();
  if (character != nullptr) Routine<MemberNoArguments>(addresses_->after_camera_a)(character);
}

void GameMemory::AfterCameraB() {
  Routine<MemberWithInt>(addresses_->after_camera_b)(reinterpret_cast<void*>(Camera()), 0);
}

void GameMemory::SetSwitchPatches(bool on) {
  for (const CodePatch& patch : addresses_->switch_patches) {
    WriteCode(patch.address, on ? patch.on : patch.off, patch.size);
  }
}

void GameMemory::SetTurnCodeWord(int which, bool open) {
  static constexpr std::uint8_t kJump[2] = {0x0F, 0x84};
  static constexpr std::uint8_t kOpen[2] = {0x90, 0xE9};
  if (which < 0 || which > 1) return;
  WriteCode(addresses_->vehicle_turn_words[which], open ? kOpen : kJump, 2);
}

void GameMemory::SetLookCodeByte(std::uint8_t value) {
  WriteCode(addresses_->look_blend_byte, &value, 1);
}

std::intptr_t GameMemory::CreateTexture(const std::uint8_t* pixels, int width, int height) {
  constexpr int kTextureRaster8888 = 0x0504;
  void* raster = Routine<RasterCreate>(addresses_->raster_create)(width, height, 32,
                                                                   kTextureRaster8888);
  if (raster == nullptr) return 0;
  std::uint8_t* bits = Routine<RasterLock>(addresses_->raster_lock)(raster, 0, 1);
  if (bits != nullptr) {
    std::memcpy(bits, pixels, static_cast<std::size_t>(width) * height * 4);
    Routine<RasterUnlock>(addresses_->raster_unlock)(raster);
  }
  return reinterpret_cast<std::intptr_t>(Routine<TextureCreate>(addresses_->texture_create)(raster));
}

std::string GameMemory::CurrentDirectory() {
  char path[768];
  const DWORD length = GetCurrentDirectoryA(sizeof(path), path);
  if (length == 0 || length >= sizeof(path)) return std::string();
  return std::string(path, length);
}

bool GameMemory::ReadFile(const std::string& path, std::string* contents) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  contents->clear();
  char buffer[4096];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0) contents->append(buffer, read);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

bool GameMemory::WriteFile(const std::string& path, const std::string& contents) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  const bool flushed = std::fflush(file) == 0;
  const bool closed = std::fclose(file) == 0;
  return written && flushed && closed;
}

bool GameMemory::MoveFileOver(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void GameMemory::RemoveFile(const std::string& path) { DeleteFileA(path.c_str()); }

}  // namespace vantor::win32
