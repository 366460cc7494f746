#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quillon {

using Md5Digest = std::array<std::uint8_t, 16>;

// MD5 as RFC 1321 defines it. The installer only names things with it (registry keys, the
// install lock), so its weakness as a hash for security does not matter here.
Md5Digest ComputeMd5(const void* data, std::size_t size);

// The digest as 32 upper-case hexadecimal digits.
std::string UpperHex(const Md5Digest& digest);

}  // namespace quillon
