#include "gamesim/camera_math.h"

#include <cmath>
#include <cstring>

namespace gamesim {
namespace {

void Row(float* row, float x, float y, float z) {
  row[0] = x;
  row[1] = y;
  row[2] = z;
  row[3] = 0;
}

}  // namespace

void RotationFromAngles(float* m, float x, float y, float z) {
  const float sx = std::sin(x), cx = std::cos(x);
  const float sy = std::sin(y), cy = std::cos(y);
  const float sz = std::sin(z), cz = std::cos(z);
  Row(m, cz * cy - sz * sx * sy, cz * sx * sy + sz * cy, -(sy * cx));
  Row(m + 4, -(sz * cx), cz * cx, sx);
  Row(m + 8, cz * sy + sz * sx * cy, sz * sy - cz * sx * cy, cy * cx);
  Row(m + 12, 0, 0, 0);
}

void MultiplyInto(float* a, const float* b) {
  float r[16];
  for (int row = 0; row < 4; ++row) {
    for (int k = 0; k < 3; ++k) {
      r[row * 4 + k] = a[k] * b[row * 4] + a[4 + k] * b[row * 4 + 1] + a[8 + k] * b[row * 4 + 2] +
                       (row == 3 ? a[12 + k] : 0.0f);
    }
    r[row * 4 + 3] = a[row * 4 + 3];
  }
  std::memcpy(a, r, sizeof r);
}

void AnglesOf(const float* m, float* x, float* y, float* z) {
  if (x != nullptr) *x = std::atan2(m[6], std::sqrt(m[4] * m[4] + m[5] * m[5]));
  if (y != nullptr) *y = std::atan2(-m[2], m[10]);
  if (z != nullptr) *z = std::atan2(-m[4], m[5]);
}

void QuaternionFromMatrix(float* q, const float* m) {
  const float rx = m[0], ry = m[1], rz = m[2];
  const float ux = m[4], uy = m[5], uz = m[6];
  const float ax = m[8], ay = m[9], az = m[10];
  const float trace = rx + uy + az;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1) * 2;
    q[3] = s / 4;
    q[0] = (uz - ay) / s;
    q[1] = (ax - rz) / s;
    q[2] = (ry - ux) / s;
  } else if (rx > uy && rx > az) {
    const float s = std::sqrt(1 + rx - uy - az) * 2;
    q[0] = s / 4;
    q[3] = (uz - ay) / s;
    q[1] = (ry + ux) / s;
    q[2] = (ax + rz) / s;
  } else if (uy > az) {
    const float s = std::sqrt(1 + uy - rx - az) * 2;
    q[1] = s / 4;
    q[3] = (ax - rz) / s;
    q[0] = (ry + ux) / s;
    q[2] = (uz + ay) / s;
  } else {
    const float s = std::sqrt(1 + az - rx - uy) * 2;
    q[2] = s / 4;
    q[3] = (ry - ux) / s;
    q[0] = (ax + rz) / s;
    q[1] = (uz + ay) / s;
  }
}

void MatrixFromQuaternion(const float* q, float* m) {
  const float x = q[0], y = q[1], z = q[2], w = q[3];
  Row(m, 1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w));
  Row(m + 4, 2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w));
  Row(m + 8, 2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y));
}

void Slerp(float* q, const float* from, const float* to, float t) {
  float dot = from[0] * to[0] + from[1] * to[1] + from[2] * to[2] + from[3] * to[3];
  float sign = 1;
  if (dot < 0) {
    dot = -dot;
    sign = -1;
  }
  float a = 1 - t, b = t;
  if (dot < 0.9995f) {
    const float angle = std::acos(dot);
    const float s = std::sin(angle);
    a = std::sin((1 - t) * angle) / s;
    b = std::sin(t * angle) / s;
  }
  float r[4];
  for (int i = 0; i < 4; ++i) r[i] = a * from[i] + b * sign * to[i];
  const float length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3]);
  for (int i = 0; i < 4; ++i) q[i] = r[i] / length;
}

}  // namespace gamesim
