#pragma once
#include <cstdint>
#include <string>

#include "vantor/geometry.h"

namespace vantor {

// Everything the camera reads from, writes to or calls in the game. In the game it works on the
// game's memory and routines at the addresses of the detected build (vantor/game_addresses);
// in tests it is a simulated game (vantor/testing/fake_game). Offsets named below are bytes
// into the record they belong to.
class CameraGame {
 public:
  virtual ~CameraGame() = default;

  // Picks the addresses of a build (1, 2 or 3).
  virtual void SelectVersion(int version) = 0;

  // --- Globals ---------------------------------------------------------------------------
  virtual std::uint32_t Clock() = 0;  // the game clock, milliseconds
  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;
  virtual bool Suspended() = 0;  // the suspend byte is non-zero
  virtual float FieldOfView() = 0;
  virtual void SetFieldOfView(float degrees) = 0;
  // The two screen-fraction floats (0.53 and 0.4 in third person, 0.5 and 0.5 in first).
  virtual void SetScreenFractions(float first, float second) = 0;
  // Current mouse state: deltas (floats 12 and 16 bytes in), and the game's mouse scale.
  virtual float MouseDeltaX() = 0;
  virtual float MouseDeltaY() = 0;
  virtual void SetMouseDeltas(float x, float y) = 0;
  virtual float MouseScale() = 0;
  // First pad: left stick (two signed 16-bit values) and the word 270 bytes in.
  virtual std::int16_t StickX() = 0;
  virtual std::int16_t StickY() = 0;
  virtual std::uint16_t PadWord270() = 0;
  // GetKeyState: high bit set while the key is down.
  virtual short KeyState(int virtual_key) = 0;

  // --- Camera record ---------------------------------------------------------------------
  virtual int OnFootViewLevel() = 0;  // 32-bit, 200
  virtual void SetOnFootViewLevel(int level) = 0;
  virtual int VehicleViewLevel() = 0;  // 32-bit, 180
  virtual void SetVehicleViewLevel(int level) = 0;
  virtual std::uint8_t CameraByte43() = 0;  // 0 suspends first person
  virtual void SetNearClipFlag(std::uint8_t flag) = 0;  // byte 49
  virtual void SetNearClip(float distance) = 0;         // float 312
  virtual std::uint16_t CameraMode() = 0;               // 16-bit, 384
  // Look-behind, look-left and look-right requests (bytes 379, 380, 381).
  virtual bool LookBehind() = 0;
  virtual bool LookLeft() = 0;
  virtual bool LookRight() = 0;
  virtual std::uint16_t CameraWord412() = 0;
  virtual float StoredFieldOfView() = 0;  // float 552
  virtual void SetStoredFieldOfView(float degrees) = 0;
  virtual void SetCameraAngle544(float radians) = 0;
  virtual void SetCameraAngle560(float radians) = 0;
  virtual void SetViewMatrix(const Matrix& matrix) = 0;  // 2420
  virtual void SetSource(const Vector& point) = 0;       // 784
  virtual void SetFront(const Vector& direction) = 0;    // 808
  virtual void SetUp(const Vector& direction) = 0;       // 772

  // --- The player's character ------------------------------------------------------------
  // The player's character object, or null while there is none; identifies it in point 8.
  virtual void* PlayerCharacter() = 0;
  virtual Matrix CharacterMatrix() = 0;
  virtual int CharacterModel() = 0;         // 16-bit, 34
  virtual bool CharacterHasVehicle() = 0;   // vehicle pointer, 1420
  virtual std::uint32_t CharacterFlags() = 0;  // 1132
  virtual int CharacterState() = 0;         // 1328
  virtual float CharacterHeading() = 0;     // 1368, radians
  virtual void SetCharacterHeadings(float current, float target) = 0;  // 1368, 1372
  virtual void SetCharacterHeading(float current) = 0;
  virtual std::uint8_t CharacterByte65() = 0;
  virtual int VehicleModel() = 0;  // the player's vehicle's model number, 16-bit 34

  // --- Game routines ---------------------------------------------------------------------
  // True when an animation of this name runs on the player's character (animation lookup).
  virtual bool AnimationRunning(const char* name) = 0;
  // The member test of the character with a byte result that starts the situation checks.
  virtual bool CharacterTest() = 0;
  // The test of the character's current weapon (the weapon entry 1148 bytes in).
  virtual bool WeaponTest() = 0;
  // The character's virtual test at slot 48.
  virtual bool CharacterVirtualTest48() = 0;
  // The vertical line test from `from` down to `to` (flags 1, 1, 0, 1, 0, 0, 0): true when
  // it hits something.
  virtual bool VerticalLineHits(const Vector& from, const Vector& to) = 0;
  // The vehicle class routine on the player's vehicle.
  virtual int VehicleClass() = 0;
  // The game's rotation-matrix routine: a rotation from three angles in radians.
  virtual Matrix RotationMatrix(float x, float y, float z) = 0;
  // The game's matrix routine applying `rotation` to `matrix` (result into `matrix`).
  virtual void ApplyMatrix(Matrix* matrix, const Matrix& rotation) = 0;
  // The game's quaternion blend of two matrices at `factor` (0 gives `from`, 1 gives `to`).
  virtual Matrix BlendMatrices(const Matrix& from, const Matrix& to, float factor) = 0;
  // The character's head bone matrix (bone 5), fresh from its skeleton.
  virtual Matrix HeadMatrix() = 0;
  // The local position of the character's head node (three floats), read and written.
  virtual Vector HeadNodePosition() = 0;
  virtual void SetHeadNodePosition(const Vector& position) = 0;
  // The lean of the character in a vehicle of class 2 (0..1), and the turn of its head node for
  // the other classes (-1..1, negative turning right).
  virtual void ApplyLean(float lean) = 0;
  virtual void TurnHead(float lean) = 0;
  // On-foot movement: whether the game reports the character's movement group as the second
  // one (animation 51 instead of 42).
  virtual bool AlternateMovementGroup() = 0;
  // Sets the blend of movement animation `animation` so that the character walks in the
  // direction (x, y) (normalised stick direction) relative to the camera.
  virtual void SetMovementBlend(int animation, float x, float y) = 0;
  // After-camera A: member routine of the character, no arguments.
  virtual void AfterCameraA() = 0;
  // After-camera B: the camera's routine, called with 0.
  virtual void AfterCameraB() = 0;

  // --- Code writes (each bracketed by VirtualProtect in the game) -------------------------
  // The switch patches: the first-person bytes when `on`, the game's bytes otherwise.
  virtual void SetSwitchPatches(bool on) = 0;
  // The vehicle look's two code words: 0F 84 (`open` false) or 90 E9; `which` is 0 or 1.
  virtual void SetTurnCodeWord(int which, bool open) = 0;
  // The on-foot look's code byte (0 or 1).
  virtual void SetLookCodeByte(std::uint8_t value) = 0;

  // --- Textures ----------------------------------------------------------------------------
  // A texture for GUI::DrawRect made from 32-bit pixels (blue, green, red, alpha; rows top
  // first); 0 when it cannot be made.
  virtual std::intptr_t CreateTexture(const std::uint8_t* pixels, int width, int height) = 0;

  // --- Files -----------------------------------------------------------------------------
  // The process's current directory, without a trailing separator.
  virtual std::string CurrentDirectory() = 0;
  // A whole file; false when it cannot be opened.
  virtual bool ReadFile(const std::string& path, std::string* contents) = 0;
  // Writes a whole file; false when it cannot be written completely.
  virtual bool WriteFile(const std::string& path, const std::string& contents) = 0;
  // Moves `from` over `to` (replacing it); false on failure.
  virtual bool MoveFileOver(const std::string& from, const std::string& to) = 0;
  virtual void RemoveFile(const std::string& path) = 0;
};

}  // namespace vantor
