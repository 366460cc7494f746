#pragma once
#include <cstdint>
#include <vector>

#include "Hooks/game_versions.h"

namespace hooks {

// One write into the game's code: 1 byte (the jump opcode) or 4 (a displacement).
struct CodePatch {
  std::uint32_t address;
  std::uint8_t bytes[4];
  std::uint8_t size;
};

inline constexpr std::uint8_t kJumpOpcode = 0xE9;

// Displacement that makes the call whose displacement sits at `spot` go to `target`.
std::uint32_t CallDisplacement(std::uint32_t spot, std::uint32_t target);
// Displacement of a 5-byte jump at `spot` to `target`.
std::uint32_t JumpDisplacement(std::uint32_t spot, std::uint32_t target);

// The writes that send every site of `build` to its dispatcher, in the order they are made.
// `dispatchers` is indexed like build.sites. A jump is written as its opcode, then its
// displacement, so that a thread running the site never sees a jump to a half-written target.
std::vector<CodePatch> PlanPatches(const GameBuild& build,
                                   const std::uint32_t (&dispatchers)[kSiteCount]);

}  // namespace hooks
