#pragma once
#include "gamesim/options.h"

namespace gamesim {

// The game process: plants the chosen build into the game range [space_begin, space_end), loads
// the ASI files, runs frames and writes the report into the game folder. Returns 0 once the
// report is written.
int RunGame(const Options& options, void* space_begin, void* space_end);

}  // namespace gamesim
