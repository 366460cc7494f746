#pragma once
// Byte-vector access to the in-memory file system, for tests that build packages from files.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "installer/platform/fake/memory_file_system.h"

namespace quillon::testing {

inline void Put(MemoryFileSystem& fs, const std::string& path,
                const std::vector<std::uint8_t>& bytes) {
  ASSERT_EQ(fs.WriteWholeFile(path, std::string(bytes.begin(), bytes.end())), err::kSuccess);
}
inline void Put(MemoryFileSystem& fs, const std::string& path, const std::string& text) {
  ASSERT_EQ(fs.WriteWholeFile(path, text), err::kSuccess);
}
inline std::optional<std::vector<std::uint8_t>> Get(MemoryFileSystem& fs, const std::string& path) {
  const std::optional<std::string> text = fs.ReadWholeFile(path);
  if (!text) return std::nullopt;
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

}  // namespace quillon::testing
