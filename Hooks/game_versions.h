#pragma once
#include <cstdint>

namespace hooks {

// Every game address Hooks uses, per game version.

// The 32-bit value read here at load tells the game build apart.
inline constexpr std::uint32_t kVersionProbeAddress = 0x0052B730;
// Build 3 reaches its final code only after start; this is the probe value then.
inline constexpr std::uint32_t kVersion3FinalProbe = 0xA301C083;

enum class SiteForm {
  kCallDisplacement,  // the 4-byte displacement of an E8 call
  kJump,              // 5 bytes: E9 and a displacement
};

// One patched site. Points 4 and 5 share one site, reported under point 4.
struct HookSite {
  std::int32_t point;
  std::uint32_t spot;     // address of the displacement (call) or of the jump
  std::uint32_t routine;  // the game routine the site called before the patch
  SiteForm form;
};

inline constexpr int kSiteCount = 7;

struct GameBuild {
  int version;
  std::uint32_t probe;
  HookSite sites[kSiteCount];  // in patching order
};

// Game version from the probe value: 1 to 3, or 0 for an unrecognised executable.
int DetectGameVersion(std::uint32_t probe);

// The build's table, or null for version 0 and any other unknown number.
const GameBuild* FindGameBuild(int version);

}  // namespace hooks
