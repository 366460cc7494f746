#pragma once

namespace vantor {

struct Vector {
  float x;
  float y;
  float z;
};

// A 4x4 float matrix as the game lays it out (64 bytes): the right, up and at rows and the
// position, each followed by a padding float.
struct Matrix {
  Vector right;
  float right_pad;
  Vector up;
  float up_pad;
  Vector at;
  float at_pad;
  Vector position;
  float position_pad;
};
static_assert(sizeof(Matrix) == 64, "the game's matrix is 64 bytes");

inline Vector operator+(Vector a, Vector b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector operator-(Vector a, Vector b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector operator*(Vector a, float f) { return {a.x * f, a.y * f, a.z * f}; }
inline Vector operator-(Vector a) { return {-a.x, -a.y, -a.z}; }

inline Matrix IdentityMatrix() {
  Matrix m{};
  m.right.x = 1;
  m.up.y = 1;
  m.at.z = 1;
  return m;
}

}  // namespace vantor
