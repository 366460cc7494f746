#pragma once
#include <cstdint>

#include "vantor/game.h"
#include "vantor/geometry.h"
#include "vantor/settings.h"

namespace vantor {

// Mode bits, recomputed each frame from the character's situation.
enum ModeBits : std::uint32_t {
  kOnFootLook = 0x01,
  kVehicleLook = 0x02,
  kFreeMode = 0x04,
  kFreeModeSteered = 0x08,  // skydiving, parachuting, climbing
  kOnFootLookArmed = 0x10,
  kBlendTowards = 0x20,
  kBlendBack = 0x40,
  kCrouchRoll = 0x200,
};
constexpr std::uint32_t kLookBits = kOnFootLook | kVehicleLook | kFreeMode;

// The situation results that pick the look.
enum class Situation { kOnFoot = 0, kFalling = 1, kSteered = 2, kArmed = 3 };

// The first-person camera: the view switch, the looks and the matrix it writes to the game's
// camera, one method per hook point. Works only through CameraGame; allocates nothing.
class Camera {
 public:
  Camera(CameraGame& game, Settings& settings) : game_(game), settings_(settings) {}

  // Point 2: selects the build's addresses and resets the run-time state.
  void SetUp(int version);
  // Point 1: frame time and view switch, near clip while on.
  void PerFrameUpdate();
  void BeforeCamera();               // point 4
  void AfterCamera();                // point 5
  void OnFootMovement();             // point 6
  void AfterCharacter(void* object);  // point 8

  bool FirstPersonOn() const { return first_person_; }
  bool ReenablePending() const { return reenable_pending_; }
  std::uint32_t Mode() const { return mode_; }
  std::uint32_t FrameTime() const { return frame_time_; }
  float TransitionFactor() const { return transition_factor_; }
  const Matrix& CameraMatrix() const { return blended_; }
  float Yaw() const { return yaw_; }
  float Pitch() const { return pitch_; }

  // Parts of BeforeCamera, reachable for tests.
  Situation EvaluateSituation();
  void UpdateMode();
  // True when the character counts as in a vehicle.
  bool InVehicle();

 private:
  void ViewSwitch();
  void SwitchOn();
  void SwitchOff();
  void ResetTransition();
  void OnFootLook();
  void VehicleLook();
  void FreeMode();
  void Transition(std::uint32_t previous_looks);
  // The head matrix with its axes swapped and the eye at the model's offsets.
  Matrix EyeMatrix();
  void PlaceEye();
  void ApplyFieldOfView();
  void WriteToCamera(const Matrix& matrix);

  CameraGame& game_;
  Settings& settings_;

  bool first_person_ = false;
  bool reenable_pending_ = false;
  int last_on_foot_level_ = 0;
  int last_vehicle_level_ = 0;
  std::uint32_t mode_ = 0;
  std::uint32_t previous_clock_ = 0;
  std::uint32_t frame_time_ = 0;

  float transition_factor_ = 1;
  Matrix from_{};     // the previous look's matrix while a blend runs
  Matrix look_{};     // the current look's matrix
  Matrix blended_{};  // what goes to the camera
  float kept_angles_[3] = {0, 0, 0};  // the blended matrix's angles while blending back
  Matrix rotations_[2]{};  // the two stored matrices of set-up

  float saved_delta_x_ = 0;
  float saved_delta_y_ = 0;
  float pitch_ = 0;  // on-foot look
  float yaw_ = 0;
  float look_factor_ = 1;  // the on-foot look's own blend-out
  float vehicle_pitch_ = 0;
  float vehicle_yaw_ = 0;
  float return_factor_ = 0;
  float start_pitch_ = 0;
  float start_yaw_ = 0;
  float free_pitch_ = 0;
  float free_yaw_ = 0;
  Vector free_position_{};
  float kept_heading_ = 0;  // at the start of a crouch-roll, radians
};

// Degrees wrapped into 0..360.
float WrapDegrees(float degrees);

}  // namespace vantor
