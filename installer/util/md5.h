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

// The same digest of bytes that arrive in pieces.
class Md5 {
 public:
  void Update(const void* data, std::size_t size);
  Md5Digest Finish();

 private:
  std::uint32_t state_[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  std::uint8_t block_[64] = {};
  std::size_t held_ = 0;  // bytes in block_
  std::uint64_t size_ = 0;
};

// The digest as 32 upper-case hexadecimal digits.
std::string UpperHex(const Md5Digest& digest);

}  // namespace quillon
