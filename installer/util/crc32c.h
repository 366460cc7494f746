#pragma once
#include <cstddef>
#include <cstdint>

namespace quillon {

// CRC-32C (Castagnoli), as iSCSI and ext4 use it. `Crc32cExtend(Crc32cExtend(0, a), b)` equals
// the CRC of a followed by b. Uses the processor's CRC32 instruction where there is one.
std::uint32_t Crc32cExtend(std::uint32_t crc, const void* data, std::size_t size);
inline std::uint32_t Crc32c(const void* data, std::size_t size) {
  return Crc32cExtend(0, data, size);
}
// The CRC of a followed by b from the CRCs of the two parts and b's length, without their bytes:
// parts computed apart (on two threads) are joined into the CRC of the whole.
std::uint32_t Crc32cCombine(std::uint32_t crc_a, std::uint32_t crc_b, std::uint64_t size_b);

}  // namespace quillon
