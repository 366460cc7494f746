#include "Hooks/patch_bytes.h"

#include "common/bytes/little_endian.h"

namespace hooks {
namespace {

CodePatch Displacement(std::uint32_t address, std::uint32_t value) {
  CodePatch patch{address, {}, 4};
  quillon::StoreU32(patch.bytes, value);
  return patch;
}

}  // namespace

std::uint32_t CallDisplacement(std::uint32_t spot, std::uint32_t target) {
  return target - (spot + 4);
}

std::uint32_t JumpDisplacement(std::uint32_t spot, std::uint32_t target) {
  return target - (spot + 5);
}

std::vector<CodePatch> PlanPatches(const GameBuild& build,
                                   const std::uint32_t (&dispatchers)[kSiteCount]) {
  std::vector<CodePatch> patches;
  for (int i = 0; i < kSiteCount; ++i) {
    const HookSite& site = build.sites[i];
    if (site.form == SiteForm::kCallDisplacement) {
      patches.push_back(Displacement(site.spot, CallDisplacement(site.spot, dispatchers[i])));
    } else {
      patches.push_back(CodePatch{site.spot, {kJumpOpcode}, 1});
      patches.push_back(
          Displacement(site.spot + 1, JumpDisplacement(site.spot, dispatchers[i])));
    }
  }
  return patches;
}

}  // namespace hooks
