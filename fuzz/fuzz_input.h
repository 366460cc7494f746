#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "installer/package/package_checksum.h"
#include "installer/package/testing/memory_file.h"
#include "installer/package/testing/pe_fixture.h"
#include "installer/util/bytes.h"

namespace quillon::fuzz {

// The fuzzer's bytes as a package: a small executable whose resource "FILE" points after
// itself, the bytes, and a trailer with the right checksum, so that mutations reach the records
// instead of stopping at the checksum.
inline std::string InstallerAround(const std::uint8_t* data, std::size_t size) {
  testing::PeFixture pe = testing::MakePeFixture();
  std::vector<std::uint8_t> bytes = pe.bytes;
  StoreU32(bytes.data() + pe.file_data, static_cast<std::uint32_t>(bytes.size()));
  const std::uint32_t data_offset = static_cast<std::uint32_t>(bytes.size());
  bytes.insert(bytes.end(), data, data + size);
  testing::MemoryFile file(bytes);
  file.Seek(bytes.size());
  AppendChecksumBlock(file, data_offset);
  return std::string(file.bytes().begin(), file.bytes().end());
}

}  // namespace quillon::fuzz
