#pragma once

namespace gamesim {

// The game's matrix and quaternion routines as the simulator works them out. Matrices are the
// game's 64-byte rows (right, up, at, position; four floats each, the fourth a pad);
// quaternions x, y, z, w. Portable, so they are checked natively.

// A rotation of x, y and z radians about the three axes, with a zero position.
void RotationFromAngles(float* m, float x, float y, float z);
// a := a x b: each row of b combines a's rotation rows; b's position is moved by a.
void MultiplyInto(float* a, const float* b);
// The angles RotationFromAngles takes to make the rotation rows of m (x within -90..90 degrees).
void AnglesOf(const float* m, float* x, float* y, float* z);
void QuaternionFromMatrix(float* q, const float* m);
// Writes the rotation rows only.
void MatrixFromQuaternion(const float* q, float* m);
// The shorter spherical blend of two unit quaternions at t (0 gives `from`).
void Slerp(float* q, const float* from, const float* to, float t);

}  // namespace gamesim
