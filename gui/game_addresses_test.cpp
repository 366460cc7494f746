#include "gui/game_addresses.h"

#include <gtest/gtest.h>

namespace gui {
namespace {

TEST(GameAddressesTest, AnyVersionButTwoOrThreeKeepsBuildOnes) {
  EXPECT_EQ(AddressesFor(2).version, 2);
  EXPECT_EQ(AddressesFor(3).version, 3);
  for (int version : {0, -1, 4}) EXPECT_EQ(AddressesFor(version).version, 1);
}

}  // namespace
}  // namespace gui
