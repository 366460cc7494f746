#include "vantor/camera.h"

#include <algorithm>
#include <cmath>

#include "vantor/situation.h"

namespace vantor {
namespace {

constexpr float kDegreesPerRadian = 57.29577f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.14159265f;
constexpr float kBlendPerMillisecond = 5.0f / 1000;  // a whole blend takes 200 ms
constexpr float kStandardFieldOfView = 70;

// Moves `value` toward `target` by at most `step`.
float Approach(float value, float target, float step) {
  if (value < target) return std::min(value + step, target);
  return std::max(value - step, target);
}

// An angle in degrees taken into -180..180.
float Signed(float degrees) {
  const float wrapped = WrapDegrees(degrees);
  return wrapped > 180 ? -(360 - wrapped) : wrapped;
}

// The camera rotation looking along heading `yaw` (degrees, the character's heading
// convention: 0 looks along +y) raised by `pitch` degrees.
Matrix LookRotation(float yaw, float pitch) {
  const float h = yaw * kRadiansPerDegree;
  const float p = pitch * kRadiansPerDegree;
  Matrix m = IdentityMatrix();
  m.right = {std::cos(h), std::sin(h), 0};
  m.at = {-std::sin(h) * std::cos(p), std::cos(h) * std::cos(p), std::sin(p)};
  m.up = {m.right.y * m.at.z - m.right.z * m.at.y, m.right.z * m.at.x - m.right.x * m.at.z,
          m.right.x * m.at.y - m.right.y * m.at.x};
  return m;
}

// The rows of `rotation` applied to the rows of `head`: row i = sum of rotation[i][k] * head row k.
Matrix Rotate(const Matrix& head, const Matrix& rotation) {
  const Vector rows[3] = {head.right, head.up, head.at};
  auto row = [&](const Vector& r) { return rows[0] * r.x + rows[1] * r.y + rows[2] * r.z; };
  Matrix m = head;
  m.right = row(rotation.right);
  m.up = row(rotation.up);
  m.at = row(rotation.at);
  return m;
}

// The matrix's three angles in degrees, each in 0..360: pitch of the at row, roll, and the
// direction of the at row in the ground plane.
void Angles(const Matrix& m, float (&angles)[3]) {
  const float z = std::clamp(m.at.z, -1.0f, 1.0f);
  angles[0] = WrapDegrees(std::asin(z) * kDegreesPerRadian);
  angles[1] = WrapDegrees(std::atan2(-m.right.z, m.up.z) * kDegreesPerRadian);
  angles[2] = WrapDegrees(std::atan2(m.at.y, m.at.x) * kDegreesPerRadian);
}

}  // namespace

float WrapDegrees(float degrees) {
  while (degrees > 360) degrees -= 360;
  while (degrees < 0) degrees += 360;
  return degrees;
}

bool Camera::InVehicle() { return CharacterInVehicle(game_); }

void Camera::SetUp(int version) {
  game_.SelectVersion(version);
  first_person_ = false;
  reenable_pending_ = false;
  game_.SetSwitchPatches(false);
  last_on_foot_level_ = last_vehicle_level_ = 0;
  previous_clock_ = game_.Clock();
  frame_time_ = 0;
  pitch_ = yaw_ = 0;
  vehicle_pitch_ = vehicle_yaw_ = return_factor_ = 0;
  free_pitch_ = free_yaw_ = 0;
  look_factor_ = 1;
  ResetTransition();
  game_.SetScreenFractions(0.53f, 0.4f);
  const float angles[2] = {45 * kRadiansPerDegree, -45 * kRadiansPerDegree};
  for (int i = 0; i < 2; ++i) {
    rotations_[i] = IdentityMatrix();
    game_.ApplyMatrix(&rotations_[i], game_.RotationMatrix(angles[i], 0, 0));
  }
}

void Camera::ResetTransition() {
  transition_factor_ = 1;
  mode_ = 0;
  from_ = look_ = blended_ = IdentityMatrix();
  kept_angles_[0] = kept_angles_[1] = kept_angles_[2] = 0;
}

void Camera::PerFrameUpdate() {
  const std::uint32_t clock = game_.Clock();
  frame_time_ = clock - previous_clock_;
  previous_clock_ = clock;
  ViewSwitch();
  if (first_person_) {
    game_.SetNearClipFlag(1);
    game_.SetNearClip(settings_.near_clip);
  }
}

void Camera::SwitchOn() {
  game_.SetSwitchPatches(true);
  first_person_ = true;
}

void Camera::SwitchOff() {
  game_.SetSwitchPatches(false);
  first_person_ = false;
}

void Camera::ViewSwitch() {
  if (game_.Suspended() || game_.CameraByte43() == 0) {
    if (first_person_) {
      SwitchOff();
      reenable_pending_ = true;
      game_.SetFieldOfView(game_.StoredFieldOfView());
    }
    return;
  }
  if (reenable_pending_) {
    SwitchOn();
    reenable_pending_ = false;
    game_.SetFieldOfView(kStandardFieldOfView);
    game_.SetStoredFieldOfView(kStandardFieldOfView);
  }
  const bool in_vehicle = InVehicle();
  const int vehicle_level = game_.VehicleViewLevel();
  const int on_foot_level = game_.OnFootViewLevel();
  if (first_person_ && in_vehicle) {
    if (vehicle_level != 0 || last_vehicle_level_ != 1) {
      last_vehicle_level_ = vehicle_level;
      game_.SetVehicleViewLevel(1);
      game_.SetNearClipFlag(0);
      return;
    }
    last_on_foot_level_ = 5;
    SwitchOff();
    game_.SetVehicleViewLevel(5);
    game_.SetOnFootViewLevel(3);
    game_.SetScreenFractions(0.53f, 0.4f);
    game_.SetFieldOfView(kStandardFieldOfView);
    game_.SetStoredFieldOfView(kStandardFieldOfView);
    return;
  }
  if (first_person_) {
    if (on_foot_level != 3 || last_on_foot_level_ != 1) {
      last_on_foot_level_ = on_foot_level;
      game_.SetOnFootViewLevel(1);
      game_.SetNearClipFlag(0);
      return;
    }
    last_on_foot_level_ = 3;
    SwitchOff();
    game_.SetOnFootViewLevel(3);
    game_.SetVehicleViewLevel(3);
    game_.SetScreenFractions(0.53f, 0.4f);
    const std::uint16_t mode = game_.CameraMode();
    if (mode == 7 || mode == 46) {
      game_.SetFieldOfView(game_.StoredFieldOfView());
    } else {
      game_.SetFieldOfView(kStandardFieldOfView);
      game_.SetStoredFieldOfView(kStandardFieldOfView);
    }
    return;
  }
  if (in_vehicle) {
    if (vehicle_level != 0 || last_vehicle_level_ != 1) {
      last_vehicle_level_ = vehicle_level;
      return;
    }
    last_vehicle_level_ = 1;
    game_.SetVehicleViewLevel(1);
  } else {
    if (on_foot_level != 3 || last_on_foot_level_ != 1) {
      last_on_foot_level_ = on_foot_level;
      return;
    }
    last_on_foot_level_ = 3;
    game_.SetOnFootViewLevel(1);
  }
  SwitchOn();
  ResetTransition();
  game_.SetScreenFractions(0.5f, 0.5f);
}

Situation Camera::EvaluateSituation() {
  const SituationResult result = FindSituation(game_);
  if (!result.crouch_roll) {
    mode_ &= ~kCrouchRoll;
  } else if ((mode_ & kCrouchRoll) == 0) {
    kept_heading_ = game_.CharacterHeading();
    mode_ |= kCrouchRoll;
  }
  return result.situation;
}

// Each frame exactly one look runs: the situation's, or the vehicle look in a vehicle.
void Camera::UpdateMode() {
  if (InVehicle()) {
    if (mode_ & (kOnFootLook | kFreeMode)) {
      const float d = Signed(yaw_ - game_.CharacterHeading() * kDegreesPerRadian);
      vehicle_yaw_ = d;
      vehicle_pitch_ = 0;
    }
    mode_ = (mode_ & ~(kOnFootLook | kFreeMode | kFreeModeSteered | kOnFootLookArmed)) |
            kVehicleLook;
    return;
  }
  const Situation situation = EvaluateSituation();
  mode_ &= ~(kOnFootLookArmed | kLookBits | kFreeModeSteered);
  switch (situation) {
    case Situation::kOnFoot:
      mode_ |= kOnFootLook;
      break;
    case Situation::kFalling:
      mode_ |= kFreeMode;
      break;
    case Situation::kSteered:
      mode_ |= kFreeMode | kFreeModeSteered;
      break;
    case Situation::kArmed:
      mode_ |= kOnFootLook | kOnFootLookArmed;
      break;
  }
}

void Camera::BeforeCamera() {
  if (!first_person_) return;
  const std::uint32_t previous_looks = mode_ & kLookBits;
  UpdateMode();
  if (mode_ & kOnFootLook) OnFootLook();
  if (mode_ & kVehicleLook) VehicleLook();
  if (mode_ & kFreeMode) FreeMode();
  Transition(previous_looks);
  saved_delta_x_ = game_.MouseDeltaX();
  saved_delta_y_ = game_.MouseDeltaY();
  game_.SetMouseDeltas(0, 0);
  WriteToCamera(blended_);
}

void Camera::Transition(std::uint32_t previous_looks) {
  const std::uint32_t looks = mode_ & kLookBits;
  if (looks != previous_looks) {
    if (previous_looks == 0) {
      transition_factor_ = 1;
    } else {
      const bool reversing = (mode_ & (kBlendTowards | kBlendBack)) != 0;
      mode_ &= ~(kBlendTowards | kBlendBack);
      mode_ |= reversing ? kBlendBack : kBlendTowards;
      transition_factor_ = reversing ? 1 - transition_factor_ : 0;
      from_ = blended_;
    }
  }
  if (transition_factor_ < 1) {
    transition_factor_ =
        std::min(1.0f, transition_factor_ + static_cast<float>(frame_time_) * kBlendPerMillisecond);
  }
  if (transition_factor_ < 1) {
    blended_ = game_.BlendMatrices(from_, look_, transition_factor_);
    if (mode_ & kBlendBack) Angles(blended_, kept_angles_);
  } else {
    blended_ = look_;
    mode_ &= ~(kBlendTowards | kBlendBack);
  }
}

void Camera::OnFootLook() {
  const float sensitivity = settings_.sensitivity;
  pitch_ = std::clamp(pitch_ + game_.MouseDeltaY() * 0.1f * sensitivity, -70.0f, 80.0f);
  const float facing = game_.CharacterHeading() * kDegreesPerRadian;
  const float turned = yaw_ + game_.MouseDeltaX() * -0.1f * sensitivity;
  const float off_facing = Signed(turned - facing);
  if (off_facing > 90 || off_facing < -90) {
    if (settings_.RotatePlayerWithCamera() && (mode_ & kFreeMode) == 0) {
      yaw_ = WrapDegrees(turned);
      game_.SetCharacterHeadings(yaw_ * kRadiansPerDegree, yaw_ * kRadiansPerDegree);
    } else {
      yaw_ = WrapDegrees(facing + (off_facing > 0 ? 90 : -90));
    }
  } else {
    yaw_ = WrapDegrees(turned);
  }

  const float step = static_cast<float>(frame_time_) * kBlendPerMillisecond;
  if (game_.CameraWord412() != 0) {
    look_factor_ = std::max(0.0f, look_factor_ - step);
    if (look_factor_ <= 0) game_.SetLookCodeByte(1);
  } else {
    if (look_factor_ <= 0) game_.SetLookCodeByte(0);
    look_factor_ = std::min(1.0f, look_factor_ + step);
  }

  const Matrix eye = EyeMatrix();
  Matrix look = LookRotation(yaw_, pitch_);
  look.position = eye.position;
  look_ = look_factor_ >= 1 ? look : game_.BlendMatrices(eye, look, look_factor_);
}

void Camera::VehicleLook() {
  const float sensitivity = settings_.sensitivity;
  const float dx = game_.MouseDeltaX();
  const float dy = game_.MouseDeltaY();
  const std::uint16_t camera_mode = game_.CameraMode();
  const int state = game_.CharacterState();
  const int vehicle_class = game_.VehicleClass();
  const bool bike_like = vehicle_class == 3 || vehicle_class == 4 || vehicle_class == 5;
  const bool behind = game_.LookBehind();
  const bool left = game_.LookLeft();
  const bool right = game_.LookRight();
  const bool requested = behind || left || right;
  const float turn_step = static_cast<float>(frame_time_) * 720 / 1000;
  const float pitch_step = static_cast<float>(frame_time_) * 180 / 1000;

  if (camera_mode == 55 || (!requested && return_factor_ <= 0) || state == 0) {
    return_factor_ = 0;
    vehicle_yaw_ -= dx * 0.1f * sensitivity;
    vehicle_pitch_ += dy * 0.1f * sensitivity;
    vehicle_yaw_ = camera_mode == 55 ? Signed(vehicle_yaw_) : std::clamp(vehicle_yaw_, -180.0f, 180.0f);
    vehicle_pitch_ = std::clamp(vehicle_pitch_, -70.0f, 80.0f);
    if (!(state != 0 && !bike_like)) {
      vehicle_yaw_ = std::clamp(vehicle_yaw_, -90.0f, 90.0f);
    }
  } else {
    if (return_factor_ == 0) {
      start_pitch_ = vehicle_pitch_;
      start_yaw_ = vehicle_yaw_;
    }
    if (behind && !bike_like) {
      vehicle_yaw_ = Approach(vehicle_yaw_, -180, turn_step);
      vehicle_pitch_ = Approach(vehicle_pitch_, 0, pitch_step);
      return_factor_ = 1;
    } else if ((left || right) && settings_.RotateCameraAtSides()) {
      vehicle_yaw_ = Approach(vehicle_yaw_, left ? 90.0f : -90.0f, turn_step);
      vehicle_pitch_ = Approach(vehicle_pitch_, 0, pitch_step);
      return_factor_ = 0.5f;
    } else if (return_factor_ > 0) {
      vehicle_yaw_ = Approach(vehicle_yaw_, 0, turn_step);
      if (vehicle_yaw_ == 0) return_factor_ = 0;
    }
  }

  if (const Vector* offsets = settings_.VehicleOffsets(game_.VehicleModel())) {
    const Vector node = game_.HeadNodePosition();
    game_.SetHeadNodePosition({node.x + offsets->z, node.y + offsets->y, node.z - offsets->x});
  }
  const Matrix eye = EyeMatrix();
  const Matrix rotation = game_.RotationMatrix(WrapDegrees(vehicle_pitch_) * kRadiansPerDegree, 0,
                                               WrapDegrees(vehicle_yaw_) * kRadiansPerDegree);
  look_ = Rotate(eye, rotation);

  if (camera_mode != 55) {
    game_.SetTurnCodeWord(0, false);
    game_.SetTurnCodeWord(1, false);
  }
  const float limit = vehicle_class == 2 ? 90.0f : 60.0f;
  const float beyond = std::fabs(vehicle_yaw_);
  if (beyond > limit) {
    if (vehicle_class == 2) {
      if (camera_mode != 55) game_.SetTurnCodeWord(vehicle_yaw_ > 0 ? 0 : 1, true);
      game_.ApplyLean((beyond - 90) / 90);
    } else {
      game_.TurnHead(std::copysign(std::min(1.0f, (beyond - 60) / 80), vehicle_yaw_));
    }
  }
}

void Camera::FreeMode() {
  const float dx = game_.MouseDeltaX();
  const float dy = game_.MouseDeltaY();
  const float scale = game_.MouseScale();
  if ((mode_ & kFreeModeSteered) == 0 || (mode_ & kCrouchRoll) != 0) {
    const float step = static_cast<float>(frame_time_) * 90 / 1000;
    free_pitch_ = Approach(free_pitch_, 0, step);
    free_yaw_ = Approach(free_yaw_, 0, step);
    if (mode_ & kCrouchRoll) {
      float h;
      if (mode_ & kBlendBack) {
        h = kept_angles_[2];
      } else {
        float kept = kept_heading_;
        if (kept < 0) kept += 2 * kPi;
        h = WrapDegrees(kept * kDegreesPerRadian - dx * 80 * scale);
      }
      game_.SetCameraAngle544(0);
      game_.SetCameraAngle560(h / kDegreesPerRadian - kHalfPi);
      game_.SetCharacterHeading(h * kRadiansPerDegree);
      kept_heading_ = game_.CharacterHeading();
    }
  } else {
    free_yaw_ = std::clamp(free_yaw_ - dx * 80 * scale, -90.0f, 90.0f);
    free_pitch_ = std::clamp(free_pitch_ + dy * 80 * scale, -60.0f, 60.0f);
  }
  const Matrix eye = EyeMatrix();
  free_position_ = eye.position;
  const Matrix rotation = game_.RotationMatrix(WrapDegrees(free_pitch_) * kRadiansPerDegree, 0,
                                               WrapDegrees(free_yaw_) * kRadiansPerDegree);
  look_ = Rotate(eye, rotation);
  look_.position = free_position_;
}

Matrix Camera::EyeMatrix() {
  const Matrix head = game_.HeadMatrix();
  Matrix eye = head;
  eye.at = head.right;
  eye.right = -head.at;
  Vector offsets{0, 0, 0};
  if (const Vector* entry = settings_.CharacterOffsets(game_.CharacterModel())) offsets = *entry;
  eye.position = head.position + eye.right * (offsets.z + 0.09f) +
                 eye.up * (offsets.y + 0.09f) + eye.at * -offsets.x;
  return eye;
}

// After the game has moved the skeleton (which the looks aim through the camera's angles), the
// head itself is the view.
void Camera::PlaceEye() { WriteToCamera(EyeMatrix()); }

void Camera::ApplyFieldOfView() {
  const std::uint16_t mode = game_.CameraMode();
  if (mode == 7 || mode == 46) {
    game_.SetFieldOfView(game_.StoredFieldOfView());
  } else {
    game_.SetFieldOfView(settings_.field_of_view);
    game_.SetStoredFieldOfView(settings_.field_of_view);
  }
}

void Camera::AfterCamera() {
  if (!first_person_) return;
  game_.SetMouseDeltas(saved_delta_x_, saved_delta_y_);
  game_.AfterCameraA();
  PlaceEye();
  ApplyFieldOfView();
  game_.AfterCameraB();
}

void Camera::AfterCharacter(void* object) {
  if (!first_person_ || object == nullptr || object != game_.PlayerCharacter()) return;
  PlaceEye();
  game_.AfterCameraB();
}

void Camera::OnFootMovement() {
  if (!first_person_ || (mode_ & (kVehicleLook | kFreeMode)) != 0) return;
  const std::int16_t stick_x = game_.StickX();
  const std::int16_t stick_y = game_.StickY();
  float x = static_cast<float>((stick_x > 0) - (stick_x < 0));
  float y = static_cast<float>((stick_y > 0) - (stick_y < 0));
  if (x == 0 && y == 0) return;
  const float length = std::sqrt(x * x + y * y);
  x /= length;
  y /= length;
  game_.SetMovementBlend(game_.AlternateMovementGroup() ? 51 : 42, x, y);
  const float heading = yaw_ * kRadiansPerDegree;
  game_.SetCharacterHeadings(heading, heading);
}

void Camera::WriteToCamera(const Matrix& matrix) {
  Matrix view = matrix;
  view.right = -matrix.right;
  game_.SetViewMatrix(view);
  game_.SetSource(matrix.position);
  game_.SetFront(matrix.at);
  game_.SetUp(matrix.up);
  if ((mode_ & kCrouchRoll) && (mode_ & kFreeMode)) {
    game_.SetCharacterHeading(kept_heading_);
    return;
  }
  float angles[3];
  Angles(matrix, angles);
  const float first = angles[0];
  game_.SetCameraAngle544(first > 180 && first < 360 ? -(360 - first) / kDegreesPerRadian
                                                     : first / kDegreesPerRadian);
  game_.SetCameraAngle560(angles[2] / kDegreesPerRadian - kHalfPi);
}

}  // namespace vantor
