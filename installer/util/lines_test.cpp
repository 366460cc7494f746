#include "installer/util/lines.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(Lines, SplitLinesDropsACrAtEachLineEnd) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(SplitLines(""), Lines{});
  EXPECT_EQ(SplitLines("a\r\nb\nc"), (Lines{"a", "b", "c"}));
  EXPECT_EQ(SplitLines("a\n\nb\r\n"), (Lines{"a", "", "b"}));
  EXPECT_EQ(SplitLines("\r\r\n"), Lines{"\r"});  // one CR goes, the one before the break
  EXPECT_EQ(SplitLines("x\r"), Lines{"x"});
}

}  // namespace
}  // namespace quillon
