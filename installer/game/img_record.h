#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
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

  // A deleted entry's reverse record says where the entry stood, so that the uninstaller puts
  // it back into that directory slot as a new entry: re-importing it by name would overwrite the
  // first entry of that name, and a deletion always takes the last one. The mark lives in the
  // reserved field of the records this installer writes into its uninstallers.
  enum class ArchiveKind : std::uint8_t { kSanAndreas = 'S', kViceCity = 'V' };
  struct RestorePlace {
    ArchiveKind kind;
    std::uint32_t index;  // the directory slot the entry had
  };
  static constexpr char kRestoreTag[8] = {'Q', 'R', 'E', 'S', 'T', 'O', 'R', 'E'};

  void MarkRestore(ArchiveKind kind, std::uint32_t index) {
    std::uint8_t* field = bytes.data() + kReservedOffset;
    std::memcpy(field, kRestoreTag, sizeof kRestoreTag);
    field[8] = static_cast<std::uint8_t>(kind);
    StoreU32(field + 9, index);
  }
  std::optional<RestorePlace> Restore() const {
    const std::uint8_t* field = bytes.data() + kReservedOffset;
    if (std::memcmp(field, kRestoreTag, sizeof kRestoreTag) != 0) return std::nullopt;
    const auto kind = static_cast<ArchiveKind>(field[8]);
    if (kind != ArchiveKind::kSanAndreas && kind != ArchiveKind::kViceCity) return std::nullopt;
    return RestorePlace{kind, LoadU32(field + 9)};
  }
  // A package's own reserved bytes must never pass for a mark in a reverse record.
  void ClearRestore() {
    if (Restore()) std::memset(bytes.data() + kReservedOffset, 0, 13);
  }
};

}  // namespace quillon
