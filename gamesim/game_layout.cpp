#include "gamesim/game_layout.h"

namespace gamesim {
namespace {

constexpr SiteKind kCall = SiteKind::kCall;
constexpr SiteKind kJump = SiteKind::kJump;

constexpr GameBuildLayout kLayouts[] = {
    {1,
     0x00A0EC81,
     {{1, 0x0053C0E0, 0x00610BF0, kCall, false},
      {2, 0x00469377, 0x004B2990, kCall, false},
      {3, 0x0053E9FF, 0x00553910, kCall, false},
      {4, 0x0052B90B, 0x00526FC0, kCall, true},
      {6, 0x0053BEF1, 0x0053D030, kCall, false},
      {7, 0x0053C111, 0x0072DEC0, kCall, false},
      {8, 0x005E8A29, 0x005E65A0, kJump, true}}},
    {2,
     0x39EB1324,
     {{1, 0x0053C580, 0x00611410, kCall, false},
      {2, 0x004693F7, 0x004B2A10, kCall, false},
      {3, 0x0053EE9F, 0x00553DB0, kCall, false},
      {4, 0x0052BDAB, 0x00527460, kCall, true},
      {6, 0x0053C391, 0x0053D4D0, kCall, false},
      {7, 0x0053C5B1, 0x0072E6F0, kCall, false},
      {8, 0x005E9249, 0x005E6DC0, kJump, true}}},
    {3,
     0x93BA8AEF,
     {{1, 0x0054E060, 0x006320F0, kCall, false},
      {2, 0x0046EAD3, 0x004BC1F0, kCall, false},
      {3, 0x00551208, 0x0056BE60, kCall, false},
      {4, 0x0053CF45, 0x00538210, kCall, true},
      {6, 0x0054DE71, 0x0054F520, kCall, false},
      {7, 0x0054E091, 0x007662C0, kCall, false},
      {8, 0x00606009, 0x00603A10, kJump, true}}},
};

}  // namespace

const GameBuildLayout* FindLayout(int version) {
  for (const GameBuildLayout& layout : kLayouts) {
    if (layout.version == version) return &layout;
  }
  return nullptr;
}

std::uint32_t ObjectFor(int point) { return 0x00C10000u + static_cast<std::uint32_t>(point) * 0x100; }

std::uint32_t RoutineResult(int point) { return 0x5E5E0000u + static_cast<std::uint32_t>(point); }

}  // namespace gamesim
