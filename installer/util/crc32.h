#pragma once
#include <cstddef>
#include <cstdint>

namespace quillon {

// CRC-32 as zip and PNG use it (reflected polynomial 0xEDB88320, initial all ones, final
// inversion).
std::uint32_t Crc32(const void* data, std::size_t size);

}  // namespace quillon
