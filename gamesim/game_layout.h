#pragma once
#include <cstdint>

namespace gamesim {

// The game as the in-game DLLs expect to find it, written from the game's side: the simulator
// keeps its own copy of the addresses so that a wrong entry in a DLL's table shows up as a site
// that is not patched or a routine that is not called.

inline constexpr std::uint32_t kGameSpaceBegin = 0x00404000;
inline constexpr std::uint32_t kGameSpaceEnd = 0x00D34000;

inline constexpr std::uint32_t kProbeAddress = 0x0052B730;
inline constexpr std::uint32_t kBuild3FinalProbe = 0xA301C083;
// What an executable that is none of the three builds holds at the probe.
inline constexpr std::uint32_t kUnknownBuildProbe = 0x0BADC0DE;

enum class SiteKind {
  kCall,  // a call (E8) whose 4-byte displacement sits at the spot
  kJump,  // a 5-byte instruction at the spot, inside a member routine, replaced by a jump
};

struct GameSite {
  int point;              // hook point; the call of points 4 and 5 is listed once, as 4
  std::uint32_t spot;
  std::uint32_t routine;  // the game routine the site calls
  SiteKind kind;
  bool member;            // the routine is a member routine taking its object in ECX
};

inline constexpr int kGameSiteCount = 7;

struct GameBuildLayout {
  int version;
  std::uint32_t probe;
  GameSite sites[kGameSiteCount];
};

// Layout of build 1, 2 or 3; null otherwise.
const GameBuildLayout* FindLayout(int version);

// The object pointer the game passes to a site's member routine (any value: only compared).
std::uint32_t ObjectFor(int point);

// What the stand-in of a site's routine returns in EAX.
std::uint32_t RoutineResult(int point);

}  // namespace gamesim
