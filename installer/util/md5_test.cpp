#include "installer/util/md5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quillon {
namespace {

TEST(Md5Test, MatchesTheRfcTestSuite) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const auto& [input, hex] : cases) {
    EXPECT_EQ(UpperHex(ComputeMd5(input.data(), input.size())), hex) << '"' << input << '"';
  }
}

TEST(Md5Test, PaddingBoundaries) {
  // 55, 56 and 64 bytes put the length into the first block, a second block, and after a full
  // block: the three ways the tail can fall.
  const std::pair<std::size_t, std::string> cases[] = {
      {55, "EF1772B6DFF9A122358552954AD0DF65"},
      {56, "3B0C8AC703F828B04C6C197006D17218"},
      {64, "014842D480B571495A4A0363793F7367"},
  };
  for (const auto& [size, hex] : cases) {
    const std::string input(size, 'a');
    EXPECT_EQ(UpperHex(ComputeMd5(input.data(), input.size())), hex) << size;
  }
}

TEST(Md5Test, PiecesGiveTheDigestOfTheWhole) {
  std::string input;
  for (int i = 0; i < 300; ++i) input += static_cast<char>(i * 7);
  for (std::size_t piece : {1u, 3u, 55u, 63u, 64u, 65u, 129u}) {
    Md5 md5;
    for (std::size_t at = 0; at < input.size(); at += piece) {
      md5.Update(input.data() + at, std::min(piece, input.size() - at));
    }
    EXPECT_EQ(md5.Finish(), ComputeMd5(input.data(), input.size())) << piece;
  }
}

}  // namespace
}  // namespace quillon
