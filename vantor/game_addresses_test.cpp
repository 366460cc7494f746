#include "vantor/game_addresses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace vantor {
namespace {

constexpr std::uint32_t kImageBegin = 0x00401000;
constexpr std::uint32_t kImageEnd = 0x00D34000;

// The destination of the game's own call that a switch patch takes out (an E8 in its `off`
// bytes), so that it can be compared across builds like a routine address.
std::uint32_t RestoredCallTarget(const CodePatch& patch) {
  std::uint32_t displacement = 0;
  std::memcpy(&displacement, patch.off + 1, 4);
  return patch.address + 5 + displacement;
}

// Every code address of a build, named, in one order for all builds.
std::vector<std::pair<const char*, std::uint32_t>> CodeAddresses(const GameAddresses& a) {
  std::vector<std::pair<const char*, std::uint32_t>> code = {
      {"detour_entry", a.detour_entry},
      {"look_blend_byte", a.look_blend_byte},
      {"vehicle_turn_word 1", a.vehicle_turn_words[0]},
      {"vehicle_turn_word 2", a.vehicle_turn_words[1]},
      {"after_camera_a", a.after_camera_a},
      {"after_camera_b", a.after_camera_b},
      {"player_test", a.player_test},
      {"vertical_line_test", a.vertical_line_test},
      {"animation_by_name", a.animation_by_name},
      {"animation_by_id", a.animation_by_id},
      {"blend_animation", a.blend_animation},
      {"vehicle_class", a.vehicle_class},
      {"rotation_matrix", a.rotation_matrix},
      {"matrix_multiply", a.matrix_multiply},
      {"euler_angles", a.euler_angles},
      {"skin_hierarchy", a.skin_hierarchy},
      {"bone_index", a.bone_index},
      {"bone_matrices", a.bone_matrices},
      {"quaternion_from_matrix", a.quaternion_from_matrix},
      {"quaternion_slerp", a.quaternion_slerp},
      {"quaternion_to_matrix", a.quaternion_to_matrix},
      {"weapon_test", a.weapon_test},
      {"raster_create", a.raster_create},
      {"raster_lock", a.raster_lock},
      {"raster_unlock", a.raster_unlock},
      {"texture_create", a.texture_create},
      {"switch call", RestoredCallTarget(a.switch_patches[3])},
  };
  for (const CodePatch& patch : a.switch_patches) code.push_back({"switch patch", patch.address});
  return code;
}

TEST(VantorAddressesTest, OnlyTheThreeBuildsHaveATable) {
  for (int version : {1, 2, 3}) {
    ASSERT_NE(AddressesFor(version), nullptr);
    EXPECT_EQ(AddressesFor(version)->version, version);
  }
  for (int version : {0, -1, 4}) EXPECT_EQ(AddressesFor(version), nullptr) << version;
}

TEST(VantorAddressesTest, EveryBuildsCodeWritesLieInTheImageAndNeverOverlap) {
  for (int version : {1, 2, 3}) {
    SCOPED_TRACE(version);
    const GameAddresses& a = *AddressesFor(version);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> writes = {
        {a.detour_entry, 5}, {a.look_blend_byte, 1},
        {a.vehicle_turn_words[0], 2}, {a.vehicle_turn_words[1], 2}};
    if (a.nop_block != 0) writes.push_back({a.nop_block, 6});
    EXPECT_EQ(a.detour_continue, a.detour_entry + sizeof kDetourEntryBytes);
    for (const CodePatch& patch : a.switch_patches) {
      EXPECT_GE(patch.size, 1);
      EXPECT_LE(patch.size, 6);
      EXPECT_NE(std::memcmp(patch.on, patch.off, patch.size), 0) << std::hex << patch.address;
      writes.push_back({patch.address, patch.size});
    }
    std::sort(writes.begin(), writes.end());
    for (std::size_t i = 0; i < writes.size(); ++i) {
      EXPECT_GE(writes[i].first, kImageBegin);
      EXPECT_LE(writes[i].first + writes[i].second, kImageEnd);
      if (i > 0) {
        EXPECT_GE(writes[i].first, writes[i - 1].first + writes[i - 1].second)
            << std::hex << writes[i].first;
      }
    }
    std::set<std::uint32_t> routines;
    for (const auto& [name, address] : CodeAddresses(a)) {
      EXPECT_GE(address, kImageBegin) << name;
      EXPECT_LT(address, kImageEnd) << name;
      routines.insert(address);
    }
    EXPECT_EQ(routines.size(), CodeAddresses(a).size()) << "two entries share an address";
  }
}

// Build 2 is build 1's code moved in a few runs, each by one amount: an address that is off by
// anything else is a slip in the table.
TEST(VantorAddressesTest, BuildTwoCodeIsBuildOnesMovedByItsRunShifts) {
  const std::set<std::uint32_t> shifts = {0x60, 0x80, 0x200, 0x4A0, 0x7D0, 0x820, 0x830, 0x900};
  const auto one = CodeAddresses(*AddressesFor(1));
  const auto two = CodeAddresses(*AddressesFor(2));
  ASSERT_EQ(one.size(), two.size());
  for (std::size_t i = 0; i < one.size(); ++i) {
    EXPECT_TRUE(shifts.count(two[i].second - one[i].second))
        << one[i].first << std::hex << ": " << one[i].second << " -> " << two[i].second;
  }
}

}  // namespace
}  // namespace vantor
