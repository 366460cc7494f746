#include "Hooks/game_versions.h"

#include <gtest/gtest.h>

#include "Hooks/patch_bytes.h"

namespace hooks {
namespace {

TEST(GameVersionsTest, ProbeValuesMapToBuilds) {
  EXPECT_EQ(DetectGameVersion(0x00A0EC81), 1);
  EXPECT_EQ(DetectGameVersion(0x39EB1324), 2);
  EXPECT_EQ(DetectGameVersion(0x93BA8AEF), 3);
  EXPECT_EQ(DetectGameVersion(kVersion3FinalProbe), 0);
  EXPECT_EQ(DetectGameVersion(0), 0);
  EXPECT_EQ(FindGameBuild(0), nullptr);
  EXPECT_EQ(FindGameBuild(4), nullptr);
}

TEST(GameVersionsTest, EveryBuildHasItsSevenSitesInPatchingOrder) {
  for (int version = 1; version <= 3; ++version) {
    const GameBuild* build = FindGameBuild(version);
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->version, version);
    const int points[kSiteCount] = {1, 2, 3, 4, 6, 7, 8};
    for (int i = 0; i < kSiteCount; ++i) {
      EXPECT_EQ(build->sites[i].point, points[i]);
      EXPECT_EQ(build->sites[i].form,
                points[i] == 8 ? SiteForm::kJump : SiteForm::kCallDisplacement);
    }
  }
  EXPECT_EQ(FindGameBuild(2)->sites[3].spot, 0x0052BDABu);
  EXPECT_EQ(FindGameBuild(3)->sites[6].routine, 0x00603A10u);
}

TEST(PatchBytesTest, DisplacementsCountFromTheEndOfTheInstruction) {
  EXPECT_EQ(CallDisplacement(0x0053C0E0, 0x10001000), 0x10001000u - 0x0053C0E4u);
  // A target below the site wraps to a negative displacement.
  EXPECT_EQ(CallDisplacement(0x0053C0E0, 0x00401000), 0xFFEC4F1Cu);
  EXPECT_EQ(JumpDisplacement(0x005E8A29, 0x005E8A2E), 0u);
}

TEST(PatchBytesTest, PlanWritesEachDisplacementAndTheJumpOpcodeBeforeItsDisplacement) {
  const GameBuild& build = *FindGameBuild(1);
  const std::uint32_t dispatchers[kSiteCount] = {0x10001000, 0x10001100, 0x10001200, 0x10001300,
                                                 0x10001400, 0x10001500, 0x10001600};
  const std::vector<CodePatch> patches = PlanPatches(build, dispatchers);
  ASSERT_EQ(patches.size(), 8u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(patches[i].address, build.sites[i].spot);
    ASSERT_EQ(patches[i].size, 4);
    const std::uint32_t value = patches[i].bytes[0] | patches[i].bytes[1] << 8 |
                                patches[i].bytes[2] << 16 |
                                static_cast<std::uint32_t>(patches[i].bytes[3]) << 24;
    EXPECT_EQ(value + build.sites[i].spot + 4, dispatchers[i]);
  }
  EXPECT_EQ(patches[6].address, 0x005E8A29u);
  ASSERT_EQ(patches[6].size, 1);
  EXPECT_EQ(patches[6].bytes[0], 0xE9);
  EXPECT_EQ(patches[7].address, 0x005E8A2Au);
  ASSERT_EQ(patches[7].size, 4);
  // 0x10001600 - (0x005E8A29 + 5) = 0x0FA18BD2
  const std::uint8_t expected[4] = {0xD2, 0x8B, 0xA1, 0x0F};
  EXPECT_EQ(0, memcmp(patches[7].bytes, expected, 4));
}

}  // namespace
}  // namespace hooks
