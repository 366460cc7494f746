#include "vantor/testing/fake_game.h"

#include <cmath>
#include <utility>

namespace vantor::testing {

FakeGame::FakeGame() {
  character_matrix = IdentityMatrix();
  character_matrix.position = {10, 20, 5};
  head_matrix = IdentityMatrix();
  head_matrix.position = {10, 20, 5.6f};
}

void FakeGame::SetViewMatrix(const Matrix& m) {
  view_matrix = m;
  ++view_matrix_writes;
}

void FakeGame::SetCharacterHeadings(float current, float target) {
  heading = current;
  target_heading = target;
}

bool FakeGame::AnimationRunning(const char* name) {
  animation_lookups.emplace_back(name);
  return animations.count(name) != 0;
}

// Rotation about x, then y, then z, rows as the game lays them out.
Matrix FakeGame::RotationMatrix(float x, float y, float z) {
  const float cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y),
              cz = std::cos(z), sz = std::sin(z);
  Matrix m = IdentityMatrix();
  m.right = {cy * cz, cy * sz, -sy};
  m.up = {sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy};
  m.at = {cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy};
  return m;
}

void FakeGame::ApplyMatrix(Matrix* matrix, const Matrix& rotation) {
  const Matrix m = *matrix;
  auto row = [&](const Vector& r) { return m.right * r.x + m.up * r.y + m.at * r.z; };
  matrix->right = row(rotation.right);
  matrix->up = row(rotation.up);
  matrix->at = row(rotation.at);
}

// A linear blend stands in for the quaternion one: the tests check which matrices take part.
Matrix FakeGame::BlendMatrices(const Matrix& from, const Matrix& to, float factor) {
  auto mix = [&](const Vector& a, const Vector& b) { return a * (1 - factor) + b * factor; };
  Matrix m = to;
  m.right = mix(from.right, to.right);
  m.up = mix(from.up, to.up);
  m.at = mix(from.at, to.at);
  m.position = mix(from.position, to.position);
  return m;
}

void FakeGame::SetMovementBlend(int animation, float x, float y) {
  movement_animation = animation;
  movement_x = x;
  movement_y = y;
}

void FakeGame::SetSwitchPatches(bool on) {
  switch_patches_on = on;
  switch_patch_writes.push_back(on);
}

std::intptr_t FakeGame::CreateTexture(const std::uint8_t* pixels, int width, int height) {
  texture_pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  texture_rgba = texture_pixels;
  for (std::size_t i = 0; i + 3 < texture_rgba.size(); i += 4) {
    std::swap(texture_rgba[i], texture_rgba[i + 2]);
  }
  texture_object.raster = texture_rgba.data();
  ++textures_made;
  return reinterpret_cast<std::intptr_t>(&texture_object);
}

bool FakeGame::ReadFile(const std::string& path, std::string* contents) {
  auto it = files.find(path);
  if (it == files.end()) return false;
  *contents = it->second;
  return true;
}

bool FakeGame::WriteFile(const std::string& path, const std::string& contents) {
  if (unwritable.count(path)) {
    files[path] = contents.substr(0, contents.size() / 2);
    return false;
  }
  files[path] = contents;
  return true;
}

bool FakeGame::MoveFileOver(const std::string& from, const std::string& to) {
  auto it = files.find(from);
  if (replace_fails || it == files.end()) return false;
  files[to] = it->second;
  files.erase(it);
  return true;
}

void FakeGame::PressChangeView() {
  if (vehicle_model != 0) {
    vehicle_level = vehicle_level == 0 ? 1 : vehicle_level - 1;  // 1 -> 0 as the runs do
  } else {
    on_foot_level = on_foot_level == 1 ? 3 : 1;
  }
}

void FakeGame::EnterVehicle(int model) {
  vehicle_model = model;
  character_flags = model != 0 ? (character_flags | 0x100) : (character_flags & ~0x100u);
  character_state = model != 0 ? 50 : 1;
}

}  // namespace vantor::testing
