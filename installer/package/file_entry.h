#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "installer/package/format.h"
#include "installer/util/byte_reader.h"

namespace quillon {

// What an install left at a path, as its reverse record keeps it: the uninstaller undoes a change
// only where the file still holds what the install wrote.
struct FileState {
  enum Kind : std::uint8_t {
    kUnknown = 0,  // not kept (a rollback's record, an older uninstaller): undone unchecked
    kAbsent = 1,   // the install removed the file
    kPresent = 2,  // the install wrote `size` bytes whose CRC-32C is `crc`
  };
  Kind kind = kUnknown;
  std::uint32_t crc = 0;
  std::uint64_t size = 0;
  bool operator==(const FileState&) const = default;
};

// One entry of a record that lists files (N1 to N4), placed as its layout in format.h says. The
// packer, the actions, their reverse records and the record measurer all go through these two.
struct FileEntry {
  std::string name;    // path, or archive entry name
  std::string folder;  // target folder name, or archive path
  std::uint32_t data_size = 0;
  FileState after;  // where the layout keeps one
  std::uint32_t original_attributes = 0;  // the file's attributes before the install; 0: not kept
};

void EncodeFileState(std::uint8_t* at, const FileState& state);
FileState DecodeFileState(ByteReader bytes, std::size_t at);

// layout.size bytes; texts longer than their fields are cut (the packer checks them first).
std::vector<std::uint8_t> EncodeFileEntry(const format::FileEntryLayout& layout,
                                          const FileEntry& entry);
// Entries too short for their fields read as empty and zero.
FileEntry DecodeFileEntry(const format::FileEntryLayout& layout, ByteReader bytes);

}  // namespace quillon
