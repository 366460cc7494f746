#pragma once
#include <cstddef>
#include <iterator>

#include "vantor/camera.h"
#include "vantor/game.h"

namespace vantor {

struct SituationResult {
  Situation situation;
  bool crouch_roll;  // a crouch-roll decided it
};

// The character counts as in a vehicle when its vehicle pointer is set, bit 0x100 of its flags
// is set and its state is not 1.
bool CharacterInVehicle(CameraGame& game);

// Which look the character's animations call for; the first check that matches decides.
SituationResult FindSituation(CameraGame& game);

// The animation names of one check (0 steered, 1 crouch-roll, 2 floor hit, 3 armed), in order.
const char* const* SituationAnimations(int group, std::size_t* count);

}  // namespace vantor
