#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vantor/game.h"

namespace vantor::testing {

// A game in memory: the fields the camera reads and writes, routines with simple stand-ins,
// files, and a record of the code writes.
class FakeGame : public CameraGame {
 public:
  FakeGame();

  void SelectVersion(int v) override { version = v; }
  std::uint32_t Clock() override { return clock; }
  int ScreenWidth() override { return screen_width; }
  int ScreenHeight() override { return screen_height; }
  bool Suspended() override { return suspended; }
  float FieldOfView() override { return field_of_view; }
  void SetFieldOfView(float degrees) override { field_of_view = degrees; }
  void SetScreenFractions(float a, float b) override { fractions[0] = a, fractions[1] = b; }
  float MouseDeltaX() override { return delta_x; }
  float MouseDeltaY() override { return delta_y; }
  void SetMouseDeltas(float x, float y) override { delta_x = x, delta_y = y; }
  float MouseScale() override { return mouse_scale; }
  std::int16_t StickX() override { return stick_x; }
  std::int16_t StickY() override { return stick_y; }
  std::uint16_t PadWord270() override { return pad_word_270; }
  short KeyState(int key) override { return keys_down.count(key) ? short(0x8000) : 0; }

  int OnFootViewLevel() override { return on_foot_level; }
  void SetOnFootViewLevel(int level) override { on_foot_level = level; }
  int VehicleViewLevel() override { return vehicle_level; }
  void SetVehicleViewLevel(int level) override { vehicle_level = level; }
  std::uint8_t CameraByte43() override { return camera_byte_43; }
  void SetNearClipFlag(std::uint8_t flag) override { near_clip_flag = flag; }
  void SetNearClip(float distance) override { near_clip = distance; }
  std::uint16_t CameraMode() override { return camera_mode; }
  bool LookBehind() override { return look_behind; }
  bool LookLeft() override { return look_left; }
  bool LookRight() override { return look_right; }
  std::uint16_t CameraWord412() override { return camera_word_412; }
  float StoredFieldOfView() override { return stored_field_of_view; }
  void SetStoredFieldOfView(float degrees) override { stored_field_of_view = degrees; }
  void SetCameraAngle544(float radians) override { angle_544 = radians; }
  void SetCameraAngle560(float radians) override { angle_560 = radians; }
  void SetViewMatrix(const Matrix& m) override;
  void SetSource(const Vector& p) override { source = p; }
  void SetFront(const Vector& d) override { front = d; }
  void SetUp(const Vector& d) override { up = d; }

  void* PlayerCharacter() override { return has_player ? &player_object : nullptr; }
  Matrix CharacterMatrix() override { return character_matrix; }
  int CharacterModel() override { return character_model; }
  bool CharacterHasVehicle() override { return vehicle_model != 0; }
  std::uint32_t CharacterFlags() override { return character_flags; }
  int CharacterState() override { return character_state; }
  float CharacterHeading() override { return heading; }
  void SetCharacterHeadings(float current, float target) override;
  void SetCharacterHeading(float current) override { heading = current; }
  std::uint8_t CharacterByte65() override { return byte_65; }
  int VehicleModel() override { return vehicle_model; }

  bool AnimationRunning(const char* name) override;
  bool CharacterTest() override { return character_test; }
  bool WeaponTest() override { return weapon_test; }
  bool CharacterVirtualTest48() override { return virtual_test_48; }
  bool VerticalLineHits(const Vector&, const Vector&) override { return ground_below; }
  int VehicleClass() override { return vehicle_class; }
  Matrix RotationMatrix(float x, float y, float z) override;
  void ApplyMatrix(Matrix* matrix, const Matrix& rotation) override;
  Matrix BlendMatrices(const Matrix& from, const Matrix& to, float factor) override;
  Matrix HeadMatrix() override { return head_matrix; }
  Vector HeadNodePosition() override { return head_node; }
  void SetHeadNodePosition(const Vector& p) override { head_node = p; }
  void ApplyLean(float lean) override { leans.push_back(lean); }
  void TurnHead(float lean) override { head_turns.push_back(lean); }
  bool AlternateMovementGroup() override { return alternate_movement; }
  void SetMovementBlend(int animation, float x, float y) override;
  void AfterCameraA() override { calls.push_back("A"); }
  void AfterCameraB() override { calls.push_back("B"); }

  void SetSwitchPatches(bool on) override;
  void SetTurnCodeWord(int which, bool open) override { turn_words[which] = open; }
  void SetLookCodeByte(std::uint8_t value) override { look_code_byte = value; }

  std::intptr_t CreateTexture(const std::uint8_t* pixels, int width, int height) override;

  std::string CurrentDirectory() override { return directory; }
  bool ReadFile(const std::string& path, std::string* contents) override;
  bool WriteFile(const std::string& path, const std::string& contents) override;
  bool MoveFileOver(const std::string& from, const std::string& to) override;
  void RemoveFile(const std::string& path) override { files.erase(path); }

  // The change-view control: the game cycles its level.
  void PressChangeView();
  // Puts the character into a vehicle of `model` (0 takes it out).
  void EnterVehicle(int model);
  // Runs the next frame's clock.
  void Advance(std::uint32_t ms) { clock += ms; }

  int version = 0;
  std::uint32_t clock = 5000;
  int screen_width = 1024;
  int screen_height = 768;
  bool suspended = false;
  float field_of_view = 70;
  float fractions[2] = {0.53f, 0.4f};
  float delta_x = 0;
  float delta_y = 0;
  float mouse_scale = 0.0025f;
  std::int16_t stick_x = 0;
  std::int16_t stick_y = 0;
  std::uint16_t pad_word_270 = 0;
  std::set<int> keys_down;

  int on_foot_level = 1;
  int vehicle_level = 1;
  std::uint8_t camera_byte_43 = 1;
  std::uint8_t near_clip_flag = 0;
  float near_clip = 0.1f;
  std::uint16_t camera_mode = 4;
  bool look_behind = false;
  bool look_left = false;
  bool look_right = false;
  std::uint16_t camera_word_412 = 0;
  float stored_field_of_view = 70;
  float angle_544 = 0;
  float angle_560 = 0;
  Matrix view_matrix{};
  int view_matrix_writes = 0;
  Vector source{};
  Vector front{};
  Vector up{};

  bool has_player = true;
  int player_object = 0;
  Matrix character_matrix{};
  int character_model = 0;
  std::uint32_t character_flags = 0;
  int character_state = 0;
  float heading = 0;
  float target_heading = 0;
  std::uint8_t byte_65 = 1;
  int vehicle_model = 0;

  std::set<std::string> animations;
  std::vector<std::string> animation_lookups;
  bool character_test = false;
  bool weapon_test = false;
  bool virtual_test_48 = false;
  bool ground_below = true;
  int vehicle_class = 0;
  Matrix head_matrix{};
  Vector head_node{};
  std::vector<float> leans;
  std::vector<float> head_turns;
  bool alternate_movement = false;
  int movement_animation = 0;
  float movement_x = 0;
  float movement_y = 0;
  std::vector<std::string> calls;

  bool switch_patches_on = false;
  std::vector<bool> switch_patch_writes;
  bool turn_words[2] = {false, false};
  std::uint8_t look_code_byte = 0;

  // The last texture made: its pixels as given (blue, green, red, alpha) and as red, green,
  // blue, alpha; the texture object's first field points at the second, as a raster would.
  std::vector<std::uint8_t> texture_pixels;
  std::vector<std::uint8_t> texture_rgba;
  struct {
    void* raster;
  } texture_object{};
  int textures_made = 0;

  std::string directory = "C:\\Games\\GTA San Andreas";
  std::map<std::string, std::string> files;
  std::set<std::string> unwritable;  // paths WriteFile fails on (after writing half)
  bool replace_fails = false;
};

}  // namespace vantor::testing
