#pragma once
#include <string>

#include "vantor/game.h"
#include "vantor/settings.h"

namespace vantor {

// The configuration file: the process's current directory followed by "\Vantor.cfg".
std::string SettingsPath(CameraGame& game);

// Loads Vantor.cfg; a missing file, or one of another version, gives the defaults, written at
// once.
void LoadSettingsFile(CameraGame& game, Settings* settings);

// Writes Vantor.cfg through a temporary file beside it that is then moved over the old one, so
// a failure half-way leaves the old file whole. False (and nothing changed) on failure.
bool SaveSettingsFile(CameraGame& game, const Settings& settings);

}  // namespace vantor
