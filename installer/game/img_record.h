#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "installer/util/bytes.h"
#include "installer/util/text.h"

namespace quillon {

// The IMG file record, the unit of the archive actions' package data: the archive path relative
// to the game folder, the entry name, 50 reserved bytes copied through, and the data size.
struct ImgFileRecord {
  static constexpr std::size_t kSize = 1178;
  static constexpr std::size_t kPathSize = 1024;
  static constexpr std::size_t kNameOffset = 1024;
  static constexpr std::size_t kNameSize = 100;
  static constexpr std::size_t kReservedOffset = 1124;
  static constexpr std::size_t kSizeOffset = 1174;

  std::array<std::uint8_t, kSize> bytes{};

  std::string Path() const { return FixedFieldText(bytes.data(), kPathSize); }
  std::string Name() const { return FixedFieldText(bytes.data() + kNameOffset, kNameSize); }
  std::uint32_t DataSize() const { return LoadU32(bytes.data() + kSizeOffset); }
  void SetPath(const std::string& path) { WriteFixedField(bytes.data(), kPathSize, path); }
  void SetName(const std::string& name) {
    WriteFixedField(bytes.data() + kNameOffset, kNameSize, name);
  }
  void SetDataSize(std::uint32_t size) { StoreU32(bytes.data() + kSizeOffset, size); }
};

}  // namespace quillon
