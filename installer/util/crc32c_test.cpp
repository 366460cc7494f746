#include "installer/util/crc32c.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillon {
namespace {

TEST(Crc32cTest, KnownValues) {
  // RFC 3720 B.4 test vectors and the usual check value.
  EXPECT_EQ(Crc32c("123456789", 9), 0xE3069283u);
  const std::vector<std::uint8_t> zeros(32, 0), ones(32, 0xFF);
  EXPECT_EQ(Crc32c(zeros.data(), zeros.size()), 0x8A9136AAu);
  EXPECT_EQ(Crc32c(ones.data(), ones.size()), 0x62A8AB43u);
  std::vector<std::uint8_t> ascending(32);
  for (int i = 0; i < 32; ++i) ascending[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(Crc32c(ascending.data(), ascending.size()), 0x46DD794Eu);
  EXPECT_EQ(Crc32c(nullptr, 0), 0u);
}

TEST(Crc32cTest, ExtendingInPiecesEqualsTheWhole) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += static_cast<char>(i * 7 + 3);
  const std::uint32_t whole = Crc32c(text.data(), text.size());
  for (std::size_t cut : {0u, 1u, 3u, 8u, 13u, 500u, 999u, 1000u}) {
    const std::uint32_t first = Crc32c(text.data(), cut);
    EXPECT_EQ(Crc32cExtend(first, text.data() + cut, text.size() - cut), whole) << cut;
  }
}

// Bit by bit, as the polynomial defines it: slow, and independent of every fast path.
std::uint32_t ReferenceCrc32c(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = ~0u;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ ((c & 1) ? 0x82F63B78u : 0);
  }
  return ~c;
}

TEST(Crc32cTest, LongBuffersMatchTheDefinitionAtEveryBlockEdge) {
  std::vector<std::uint8_t> data(100000);
  std::uint32_t x = 12345;
  for (auto& b : data) b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  // Lengths around the multiples of the three-stream step (3 x 8 KiB), from odd start offsets.
  for (std::size_t length : {24575u, 24576u, 24577u, 49152u + 13u, 73728u, 99990u}) {
    for (std::size_t offset : {0u, 1u, 7u}) {
      const std::uint8_t* p = data.data() + offset;
      EXPECT_EQ(Crc32c(p, length), ReferenceCrc32c(p, length)) << length << " at " << offset;
    }
  }
  const std::uint32_t first = Crc32c(data.data(), 30000);
  EXPECT_EQ(Crc32cExtend(first, data.data() + 30000, 70000), ReferenceCrc32c(data.data(), 100000));
}

TEST(Crc32cTest, CombiningTwoPartsEqualsTheWhole) {
  std::vector<std::uint8_t> data(70000);
  std::uint32_t x = 777;
  for (auto& b : data) b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  const std::uint32_t whole = ReferenceCrc32c(data.data(), data.size());
  for (std::size_t cut : {0u, 1u, 8u, 4095u, 24576u, 35000u, 69999u, 70000u}) {
    const std::uint32_t a = Crc32c(data.data(), cut);
    const std::uint32_t b = Crc32c(data.data() + cut, data.size() - cut);
    EXPECT_EQ(Crc32cCombine(a, b, data.size() - cut), whole) << cut;
  }
  // Lengths past 4 GiB (an uninstaller may grow that large): the CRC of 2^k zero bytes built
  // by doubling must agree with joining at any split.
  std::uint32_t zeros = Crc32c(std::vector<std::uint8_t>(8, 0).data(), 8);
  std::uint64_t length = 8;
  std::vector<std::uint32_t> by_power;
  while (length < (1ull << 34)) {
    zeros = Crc32cCombine(zeros, zeros, length);
    length *= 2;
    by_power.push_back(zeros);
  }
  const std::uint32_t start = Crc32c("quillon", 7);
  const std::uint32_t at_once = Crc32cCombine(start, by_power.back(), 1ull << 34);
  const std::uint32_t half = by_power[by_power.size() - 2];
  EXPECT_EQ(Crc32cCombine(Crc32cCombine(start, half, 1ull << 33), half, 1ull << 33), at_once);
}

}  // namespace
}  // namespace quillon
