#pragma once
#include <cstdint>
#include <string>

#include "gamesim/game_layout.h"

namespace gamesim {

// The instruction at a site as planted: a call E8 (or, for a jump site, the 5 bytes at the
// spot), then a return, so that the simulator can run the site as a function.
inline constexpr int kSiteInstructionSize = 5;

struct SiteBytes {
  std::uint8_t bytes[kSiteInstructionSize];
};

// Writes the game's code for `layout` into the game range: a stand-in for each routine that
// records its call and ECX and returns RoutineResult, and each site calling its routine. The
// probe value is written separately. False with `error` when planted pieces would overlap.
bool PlantSites(const GameBuildLayout& layout, std::string* error);

void WriteProbe(std::uint32_t value);

// A call at `call_at` (then a return) to a stand-in at `routine` that records its call under
// `id` and its ECX, as the sites' routines do.
void PlantRecordedCall(std::uint32_t call_at, std::uint32_t routine, int id);
// A jump at `at` to `target`: a game routine whose work the simulator does in C++.
void PlantJump(std::uint32_t at, const void* target);

// Where the simulator calls to run the site (the call instruction, or the member routine that
// holds the jump).
std::uint32_t SiteEntry(const GameSite& site);
SiteBytes ReadSite(const GameSite& site);
// Where the instruction at the site goes now (a call's or a jump's destination).
std::uint32_t SiteTarget(const GameSite& site, const SiteBytes& bytes);

std::string HexBytes(const SiteBytes& bytes);

}  // namespace gamesim
