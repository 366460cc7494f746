#include "gamesim/camera_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gamesim {
namespace {

constexpr float kDegree = 0.017453292f;

struct Angles {
  float x, y, z;  // degrees
};

// Angles that reach every branch of the matrix-to-quaternion conversion (trace positive, and
// each of the three axes dominant when the trace is not).
constexpr Angles kRotations[] = {
    {0, 0, 0},      {30, -20, 75}, {-45, 10, 170},  {80, 0, -90},  {0, 179, 0},    {89, 45, 180},
    {-10, -170, 5}, {0, 0, 180},   {60, 120, -150}, {170, 10, 20}, {-160, 20, 15}, {20, 160, -30},
};

void Cross(const float* a, const float* b, float* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

void ExpectRowsNear(const float* a, const float* b, float tolerance) {
  for (int i = 0; i < 12; ++i) {
    if (i % 4 != 3) {
      EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
    }
  }
}

TEST(SimulatorCameraMathTest, RotationsAreProperAndTheirAnglesComeBack) {
  for (const Angles& a : kRotations) {
    SCOPED_TRACE(testing::Message() << a.x << " " << a.y << " " << a.z);
    float m[16];
    RotationFromAngles(m, a.x * kDegree, a.y * kDegree, a.z * kDegree);
    float at[3];
    Cross(m, m + 4, at);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(at[k], m[8 + k], 1e-5) << "at = right x up";
    for (int row = 0; row < 3; ++row) {
      const float* r = m + row * 4;
      EXPECT_NEAR(r[0] * r[0] + r[1] * r[1] + r[2] * r[2], 1, 1e-5);
    }
    EXPECT_EQ(m[12] + m[13] + m[14], 0);
    if (std::fabs(a.x) < 89) {
      float x, y, z;
      AnglesOf(m, &x, &y, &z);
      float back[16];
      RotationFromAngles(back, x, y, z);
      ExpectRowsNear(back, m, 1e-4f);
    }
  }
  float quarter[16];
  RotationFromAngles(quarter, 0, 0, 90 * kDegree);
  const float want[12] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0};
  ExpectRowsNear(quarter, want, 1e-6f);
}

TEST(SimulatorCameraMathTest, QuaternionsHoldTheRotationOfTheirMatrix) {
  for (const Angles& a : kRotations) {
    SCOPED_TRACE(testing::Message() << a.x << " " << a.y << " " << a.z);
    float m[16], back[16], q[4];
    RotationFromAngles(m, a.x * kDegree, a.y * kDegree, a.z * kDegree);
    QuaternionFromMatrix(q, m);
    EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1, 1e-5);
    MatrixFromQuaternion(q, back);
    ExpectRowsNear(back, m, 1e-5f);
  }
}

TEST(SimulatorCameraMathTest, SlerpRunsTheShorterWayFromOneRotationToTheOther) {
  float from_m[16], to_m[16], half_m[16], from[4], to[4], q[4], m[16];
  RotationFromAngles(from_m, 0, 0, 0);
  RotationFromAngles(to_m, 0, 0, 90 * kDegree);
  RotationFromAngles(half_m, 0, 0, 45 * kDegree);
  QuaternionFromMatrix(from, from_m);
  QuaternionFromMatrix(to, to_m);
  for (const auto& [t, want] :
       {std::pair<float, const float*>{0, from_m}, {1, to_m}, {0.5f, half_m}}) {
    Slerp(q, from, to, t);
    MatrixFromQuaternion(q, m);
    ExpectRowsNear(m, want, 1e-5f);
  }
  // The same end rotation given as the opposite quaternion: still the 45-degree middle.
  const float negated[4] = {-to[0], -to[1], -to[2], -to[3]};
  Slerp(q, from, negated, 0.5f);
  MatrixFromQuaternion(q, m);
  ExpectRowsNear(m, half_m, 1e-5f);
}

TEST(SimulatorCameraMathTest, MultiplyTurnsTheOtherMatrixByThisOneAndMovesItsPosition) {
  float a[16], b[16], identity[16];
  RotationFromAngles(a, 0, 0, 90 * kDegree);
  a[12] = 1, a[13] = 2, a[14] = 3;
  RotationFromAngles(identity, 0, 0, 0);
  std::copy(identity, identity + 16, b);
  b[12] = 1;  // one unit along x
  MultiplyInto(a, b);
  const float want[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 3, 3, 0};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], want[i], 1e-6) << i;
}

}  // namespace
}  // namespace gamesim
