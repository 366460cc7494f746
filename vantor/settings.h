#pragma once
#include <cstdint>
#include <string>

#include "vantor/geometry.h"

namespace vantor {

// The camera's settings, kept in memory for the process's lifetime and in Vantor.cfg.
struct Settings {
  static constexpr int kCharacterEntries = 300;  // one per character model 0-299
  static constexpr int kVehicleEntries = 1000;   // entry = vehicle model - 400
  static constexpr int kFirstVehicleModel = 400;

  Vector character_offsets[kCharacterEntries];
  Vector vehicle_offsets[kVehicleEntries];
  float near_clip;
  float field_of_view;
  float sensitivity;
  // reserved, rotate player with camera, rotate camera at the sides in car, reserved
  std::uint8_t flags[4];

  bool RotatePlayerWithCamera() const { return flags[1] != 0; }
  bool RotateCameraAtSides() const { return flags[2] != 0; }

  // All offsets 0, near clip 0.03, field of view 100, sensitivity 1, flags 1, 0, 1, 0.
  void SetDefaults();
  // The offsets of a character model, or null outside the table.
  Vector* CharacterOffsets(int model);
  // The offsets of a vehicle model (entry model - 400), or null outside the table.
  Vector* VehicleOffsets(int model);
};

// Vantor.cfg as bytes, and back. Parsing never reads past the text: entries whose number lies
// outside their table are skipped, and a file that ends early leaves the rest at the defaults.
std::string SerializeSettings(const Settings& settings);
// Fills `settings` from a file of version 1 (false, leaving `settings` untouched, for anything
// else). Starts from the defaults.
bool ParseSettings(const std::string& bytes, Settings* settings);

}  // namespace vantor
