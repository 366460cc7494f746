#pragma once
#include <cstdint>

#include "vantor/game.h"
#include "vantor/game_addresses.h"

namespace vantor::win32 {

// The camera's view of the running game: its records at the detected build's addresses, its
// routines called with their own conventions, and code writes bracketed by VirtualProtect.
// Without a player's character every character read is 0 and every character write does nothing.
class GameMemory : public CameraGame {
 public:
  void SelectVersion(int version) override;
  const GameAddresses* addresses() const { return addresses_; }

  std::uint32_t Clock() override;
  int ScreenWidth() override;
  int ScreenHeight() override;
  bool Suspended() override;
  float FieldOfView() override;
  void SetFieldOfView(float degrees) override;
  void SetScreenFractions(float first, float second) override;
  float MouseDeltaX() override;
  float MouseDeltaY() override;
  void SetMouseDeltas(float x, float y) override;
  float MouseScale() override;
  std::int16_t StickX() override;
  std::int16_t StickY() override;
  std::uint16_t PadWord270() override;
  short KeyState(int virtual_key) override;

  int OnFootViewLevel() override;
  void SetOnFootViewLevel(int level) override;
  int VehicleViewLevel() override;
  void SetVehicleViewLevel(int level) override;
  std::uint8_t CameraByte43() override;
  void SetNearClipFlag(std::uint8_t flag) override;
  void SetNearClip(float distance) override;
  std::uint16_t CameraMode() override;
  bool LookBehind() override;
  bool LookLeft() override;
  bool LookRight() override;
  std::uint16_t CameraWord412() override;
  float StoredFieldOfView() override;
  void SetStoredFieldOfView(float degrees) override;
  void SetCameraAngle544(float radians) override;
  void SetCameraAngle560(float radians) override;
  void SetViewMatrix(const Matrix& matrix) override;
  void SetSource(const Vector& point) override;
  void SetFront(const Vector& direction) override;
  void SetUp(const Vector& direction) override;

  void* PlayerCharacter() override;
  Matrix CharacterMatrix() override;
  int CharacterModel() override;
  bool CharacterHasVehicle() override;
  std::uint32_t CharacterFlags() override;
  int CharacterState() override;
  float CharacterHeading() override;
  void SetCharacterHeadings(float current, float target) override;
  void SetCharacterHeading(float current) override;
  std::uint8_t CharacterByte65() override;
  int VehicleModel() override;

  bool AnimationRunning(const char* name) override;
  bool CharacterTest() override;
  bool WeaponTest() override;
  bool CharacterVirtualTest48() override;
  bool VerticalLineHits(const Vector& from, const Vector& to) override;
  int VehicleClass() override;
  Matrix RotationMatrix(float x, float y, float z) override;
  void ApplyMatrix(Matrix* matrix, const Matrix& rotation) override;
  Matrix BlendMatrices(const Matrix& from, const Matrix& to, float factor) override;
  Matrix HeadMatrix() override;
  Vector HeadNodePosition() override;
  void SetHeadNodePosition(const Vector& position) override;
  void ApplyLean(float lean) override;
  void TurnHead(float lean) override;
  bool AlternateMovementGroup() override;
  void SetMovementBlend(int animation, float x, float y) override;
  void AfterCameraA() override;
  void AfterCameraB() override;

  void SetSwitchPatches(bool on) override;
  void SetTurnCodeWord(int which, bool open) override;
  void SetLookCodeByte(std::uint8_t value) override;

  std::intptr_t CreateTexture(const std::uint8_t* pixels, int width, int height) override;

  std::string CurrentDirectory() override;
  bool ReadFile(const std::string& path, std::string* contents) override;
  bool WriteFile(const std::string& path, const std::string& contents) override;
  bool MoveFileOver(const std::string& from, const std::string& to) override;
  void RemoveFile(const std::string& path) override;

 private:
  std::uintptr_t Character();
  std::uintptr_t Vehicle();
  std::uintptr_t Camera() { return addresses_->camera; }
  // The head node's frame data, or 0.
  std::uintptr_t HeadNodeFrame();

  const GameAddresses* addresses_ = AddressesFor(1);
};

// Writes into the game's code: the bytes are made writable, written, and given their old
// protection back. False (nothing written) when their protection cannot be changed.
bool WriteCode(std::uint32_t address, const void* bytes, std::size_t size);

}  // namespace vantor::win32
