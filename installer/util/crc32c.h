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

}  // namespace quillon
