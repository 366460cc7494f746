#include "Hooks/game_versions.h"

namespace hooks {
namespace {

constexpr SiteForm kCall = SiteForm::kCallDisplacement;
constexpr SiteForm kJump = SiteForm::kJump;

constexpr GameBuild kBuilds[] = {
    {1,
     0x00A0EC81,
     {{1, 0x0053C0E0, 0x00610BF0, kCall},
      {2, 0x00469377, 0x004B2990, kCall},
      {3, 0x0053E9FF, 0x00553910, kCall},
      {4, 0x0052B90B, 0x00526FC0, kCall},
      {6, 0x0053BEF1, 0x0053D030, kCall},
      {7, 0x0053C111, 0x0072DEC0, kCall},
      {8, 0x005E8A29, 0x005E65A0, kJump}}},
    {2,
     0x39EB1324,
     {{1, 0x0053C580, 0x00611410, kCall},
      {2, 0x004693F7, 0x004B2A10, kCall},
      {3, 0x0053EE9F, 0x00553DB0, kCall},
      {4, 0x0052BDAB, 0x00527460, kCall},
      {6, 0x0053C391, 0x0053D4D0, kCall},
      {7, 0x0053C5B1, 0x0072E6F0, kCall},
      {8, 0x005E9249, 0x005E6DC0, kJump}}},
    {3,
     0x93BA8AEF,
     {{1, 0x0054E060, 0x006320F0, kCall},
      {2, 0x0046EAD3, 0x004BC1F0, kCall},
      {3, 0x00551208, 0x0056BE60, kCall},
      {4, 0x0053CF45, 0x00538210, kCall},
      {6, 0x0054DE71, 0x0054F520, kCall},
      {7, 0x0054E091, 0x007662C0, kCall},
      {8, 0x00606009, 0x00603A10, kJump}}},
};

}  // namespace

int DetectGameVersion(std::uint32_t probe) {
  for (const GameBuild& build : kBuilds) {
    if (build.probe == probe) return build.version;
  }
  return 0;
}

const GameBuild* FindGameBuild(int version) {
  for (const GameBuild& build : kBuilds) {
    if (build.version == version) return &build;
  }
  return nullptr;
}

}  // namespace hooks
