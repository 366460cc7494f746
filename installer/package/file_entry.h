#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "installer/package/format.h"
#include "installer/util/byte_reader.h"

namespace quillon {

// One entry of a record that lists files (N1 to N4), placed as its layout in format.h says. The
// packer, the actions, their reverse records and the record measurer all go through these two.
struct FileEntry {
  std::string name;    // path, or archive entry name
  std::string folder;  // target folder name, or archive path
  std::uint32_t data_size = 0;
};

// layout.size bytes; texts longer than their fields are cut (the packer checks them first).
std::vector<std::uint8_t> EncodeFileEntry(const format::FileEntryLayout& layout,
                                          const FileEntry& entry);
// Entries too short for their fields read as empty and zero.
FileEntry DecodeFileEntry(const format::FileEntryLayout& layout, ByteReader bytes);

}  // namespace quillon
