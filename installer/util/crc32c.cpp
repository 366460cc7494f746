#include "installer/util/crc32c.h"

#include <array>
#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <nmmintrin.h>
#define QUILLON_CRC32C_X86 1
#endif

namespace quillon {
namespace {

constexpr std::uint32_t kPolynomial = 0x82F63B78u;  // reflected Castagnoli polynomial

// Eight tables: table k gives the CRC contribution of a byte followed by k zero bytes, so
// eight bytes are folded per step.
struct Tables {
  std::array<std::array<std::uint32_t, 256>, 8> t{};
  Tables() {
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ ((c & 1) ? kPolynomial : 0);
      t[0][i] = c;
    }
    for (std::size_t k = 1; k < 8; ++k) {
      for (std::uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    }
  }
};

const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

std::uint32_t SoftwareExtend(std::uint32_t c, const std::uint8_t* p, std::size_t n) {
  const auto& t = GetTables().t;
  while (n >= 8) {
    const std::uint32_t lo = c ^ (static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                  (static_cast<std::uint32_t>(p[2]) << 16) |
                                  (static_cast<std::uint32_t>(p[3]) << 24));
    c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
        t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    p += 8;
    n -= 8;
  }
  while (n-- > 0) c = (c >> 8) ^ t[0][(c ^ *p++) & 0xFF];
  return c;
}

#ifdef QUILLON_CRC32C_X86
#if defined(__x86_64__)
// The CRC32 instruction takes three cycles but can start one every cycle, so three independent
// streams over three adjacent blocks run about three times as fast as one. Their registers are
// joined by moving the earlier ones past the later blocks' length: a linear map, kept as four
// byte tables.
constexpr std::size_t kStreamBlock = 8192;

__attribute__((target("sse4.2"))) std::uint32_t HardwareZeros(std::uint32_t c, std::size_t n) {
  std::uint64_t c64 = c;
  for (; n >= 8; n -= 8) c64 = _mm_crc32_u64(c64, 0);
  return static_cast<std::uint32_t>(c64);
}

struct ShiftTables {
  std::array<std::array<std::uint32_t, 256>, 4> t{};
  ShiftTables() {
    std::array<std::uint32_t, 32> basis{};
    for (int bit = 0; bit < 32; ++bit) basis[bit] = HardwareZeros(1u << bit, kStreamBlock);
    for (int k = 0; k < 4; ++k) {
      for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t v = 0;
        for (int bit = 0; bit < 8; ++bit) {
          if (byte & (1u << bit)) v ^= basis[8 * k + bit];
        }
        t[k][byte] = v;
      }
    }
  }
  // The register `c` after kStreamBlock more zero bytes.
  std::uint32_t Shift(std::uint32_t c) const {
    return t[0][c & 0xFF] ^ t[1][(c >> 8) & 0xFF] ^ t[2][(c >> 16) & 0xFF] ^ t[3][c >> 24];
  }
};

const ShiftTables& GetShiftTables() {
  static const ShiftTables tables;
  return tables;
}

__attribute__((target("sse4.2"))) std::uint64_t Word(const std::uint8_t* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}
#endif

__attribute__((target("sse4.2"))) std::uint32_t HardwareExtend(std::uint32_t c,
                                                                const std::uint8_t* p,
                                                                std::size_t n) {
#if defined(__x86_64__)
  if (n >= 3 * kStreamBlock) {
    const ShiftTables& shift = GetShiftTables();
    do {
      std::uint64_t a = c, b = 0, d = 0;
      for (std::size_t i = 0; i < kStreamBlock; i += 8) {
        a = _mm_crc32_u64(a, Word(p + i));
        b = _mm_crc32_u64(b, Word(p + kStreamBlock + i));
        d = _mm_crc32_u64(d, Word(p + 2 * kStreamBlock + i));
      }
      c = shift.Shift(shift.Shift(static_cast<std::uint32_t>(a)) ^ static_cast<std::uint32_t>(b)) ^
          static_cast<std::uint32_t>(d);
      p += 3 * kStreamBlock;
      n -= 3 * kStreamBlock;
    } while (n >= 3 * kStreamBlock);
  }
  std::uint64_t c64 = c;
  while (n >= 8) {
    c64 = _mm_crc32_u64(c64, Word(p));
    p += 8;
    n -= 8;
  }
  c = static_cast<std::uint32_t>(c64);
#else
  while (n >= 4) {
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    c = _mm_crc32_u32(c, word);
    p += 4;
    n -= 4;
  }
#endif
  while (n-- > 0) c = _mm_crc32_u8(c, *p++);
  return c;
}

bool HasHardwareCrc() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse4.2") != 0;
  }();
  return has;
}
#endif

// Polynomial product modulo the CRC polynomial, both in the reflected bit order the register
// uses (the top bit is x^0).
std::uint32_t MultiplyModulo(std::uint32_t a, std::uint32_t b) {
  std::uint32_t product = 0;
  for (std::uint32_t bit = 1u << 31; bit != 0; bit >>= 1) {
    if (a & bit) product ^= b;
    b = (b & 1) ? (b >> 1) ^ kPolynomial : b >> 1;
  }
  return product;
}

// x^(8 * bytes) modulo the polynomial, by squaring: what appending `bytes` zero bytes multiplies
// a register by.
std::uint32_t ZeroBytesOperator(std::uint64_t bytes) {
  std::uint32_t power = 1u << 30;  // x^1, then x^2, x^4, ... as the loop squares it
  for (int k = 0; k < 3; ++k) power = MultiplyModulo(power, power);  // x^8: one byte
  std::uint32_t result = 1u << 31;  // x^0
  for (; bytes != 0; bytes >>= 1) {
    if (bytes & 1) result = MultiplyModulo(result, power);
    power = MultiplyModulo(power, power);
  }
  return result;
}

}  // namespace

std::uint32_t Crc32cCombine(std::uint32_t crc_a, std::uint32_t crc_b, std::uint64_t size_b) {
  // The pre- and post-inversions cancel out: a's CRC moves past b's length, b's adds in.
  return MultiplyModulo(ZeroBytesOperator(size_b), crc_a) ^ crc_b;
}

std::uint32_t Crc32cExtend(std::uint32_t crc, const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::uint32_t c = ~crc;
#ifdef QUILLON_CRC32C_X86
  if (HasHardwareCrc()) return ~HardwareExtend(c, p, size);
#endif
  return ~SoftwareExtend(c, p, size);
}

}  // namespace quillon
