#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/bytes/little_endian.h"

namespace quillon {

// Appends to a growing byte buffer.
class ByteWriter {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(v); }
  void U32(std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  void Text(const std::string& s) { Bytes(s.data(), s.size()); }
  // A NUL-padded fixed-size text field (cut to size - 1 bytes).
  void Fixed(const std::string& s, std::size_t size);
  std::vector<std::uint8_t>& bytes() { return bytes_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace quillon
