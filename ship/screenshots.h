#pragma once
#include <string>
#include <vector>

#include "gamesim/frame/rasteriser.h"

namespace ship {

struct Screenshot {
  std::string name;  // file name without folder, e.g. "1-first-person.png"
  gamesim::Picture picture;
};

// The installer's five pictures, drawn the way the game shows the camera: the camera's plug-in
// runs its frames over a simulated game with the shipped dictionary and font, and each frame's
// drawing goes through the simulator's rasteriser. The world behind is a plain sky and ground
// whose horizon follows the camera's pitch.
std::vector<Screenshot> DrawScreenshots();

// The Vantor.cfg the camera writes on its first start (its defaults).
std::string DefaultConfigFile();

}  // namespace ship
