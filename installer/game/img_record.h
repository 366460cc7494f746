#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "installer/package/format.h"
#include "installer/util/byte_reader.h"
#include "installer/util/bytes.h"
#include "installer/util/text.h"

namespace quillon {

// The IMG file record, the unit of the archive actions' package data: the archive path relative
// to the game folder, the entry name, 50 reserved bytes copied through, and the data size
// (format.h has the layout).
struct ImgFileRecord {
  static constexpr std::size_t kSize = format::kImgRecordSize;
  static constexpr std::size_t kPathSize = format::kImgArchivePath.size;
  static constexpr std::size_t kNameOffset = format::kImgEntryName.at;
  static constexpr std::size_t kNameSize = format::kImgEntryName.size;
  static constexpr std::size_t kReservedOffset = format::kImgReservedAt;
  static constexpr std::size_t kSizeOffset = format::kImgDataSizeAt;

  std::array<std::uint8_t, kSize> bytes{};

  std::string Path() const { return Reader().FixedTextAt(format::kImgArchivePath.at, kPathSize); }
  std::string Name() const { return Reader().FixedTextAt(kNameOffset, kNameSize); }
  std::uint32_t DataSize() const { return Reader().U32At(kSizeOffset); }
  void SetPath(const std::string& path) { WriteFixedField(bytes.data(), kPathSize, path); }
  void SetName(const std::string& name) {
    WriteFixedField(bytes.data() + kNameOffset, kNameSize, name);
  }
  void SetDataSize(std::uint32_t size) { StoreU32(bytes.data() + kSizeOffset, size); }

  // Records this installer writes into its uninstallers carry a private tag in the reserved
  // field; a package's own reserved bytes never pass for one (reverse records clear them).
  //
  // "QRESTORE": a deleted entry's record says where the entry stood, so that the uninstaller
  // puts it back into that directory slot as a new entry: re-importing it by name would overwrite
  // the first entry of that name, and a deletion always takes the last one.
  enum class ArchiveKind : std::uint8_t { kSanAndreas = 'S', kViceCity = 'V' };
  struct RestorePlace {
    ArchiveKind kind;
    std::uint32_t index;  // the directory slot the entry had
  };
  static constexpr char kRestoreTag[8] = {'Q', 'R', 'E', 'S', 'T', 'O', 'R', 'E'};
  // "QARCHIVE": the state of an archive file before and after a run's changes (written when the
  // run first opens it, completed when it closes it); "QORIGINL": bytes of that file as they
  // were before the run overwrote them. Together they put the file back byte for byte.
  static constexpr char kRestorePointTag[8] = {'Q', 'A', 'R', 'C', 'H', 'I', 'V', 'E'};
  static constexpr char kOriginalBytesTag[8] = {'Q', 'O', 'R', 'I', 'G', 'I', 'N', 'L'};
  // "QINSTALD": what the install left in the entry a reverse record undoes (the data's length
  // and CRC-32C), written once the import is done; see entry_digest.h.
  static constexpr char kInstalledTag[8] = {'Q', 'I', 'N', 'S', 'T', 'A', 'L', 'D'};
  struct Installed {
    std::uint32_t size;
    std::uint32_t crc;
  };
  using InstalledField = std::array<std::uint8_t, 16>;
  static void EncodeInstalled(std::uint32_t size, std::uint32_t crc, InstalledField* field) {
    std::memcpy(field->data(), kInstalledTag, sizeof kInstalledTag);
    StoreU32(field->data() + 8, size);
    StoreU32(field->data() + 12, crc);
  }
  std::optional<Installed> InstalledEntry() const {
    if (!Tagged(kInstalledTag)) return std::nullopt;
    return Installed{Reader().U32At(kReservedOffset + 8), Reader().U32At(kReservedOffset + 12)};
  }

  // Which file of an archive such a record is about.
  enum class ArchiveFile : std::uint8_t { kData = 'I', kDirectory = 'D' };
  static constexpr std::size_t kPrivateSize = 16;
  static_assert(kPrivateSize <= format::kImgReservedSize);

  void MarkRestore(ArchiveKind kind, std::uint32_t index) {
    std::uint8_t* field = ClearedPrivateField();
    std::memcpy(field, kRestoreTag, sizeof kRestoreTag);
    field[8] = static_cast<std::uint8_t>(kind);
    StoreU32(field + 9, index);
  }
  std::optional<RestorePlace> Restore() const {
    if (!Tagged(kRestoreTag)) return std::nullopt;
    const auto kind = static_cast<ArchiveKind>(Reader().U8At(kReservedOffset + 8));
    if (kind != ArchiveKind::kSanAndreas && kind != ArchiveKind::kViceCity) return std::nullopt;
    return RestorePlace{kind, Reader().U32At(kReservedOffset + 9)};
  }

  void MarkRestorePoint(ArchiveFile file) { MarkFileTag(kRestorePointTag, file); }
  void MarkOriginalBytes(ArchiveFile file) { MarkFileTag(kOriginalBytesTag, file); }
  std::optional<ArchiveFile> RestorePoint() const { return FileTag(kRestorePointTag); }
  std::optional<ArchiveFile> OriginalBytes() const { return FileTag(kOriginalBytesTag); }

  // A package's own reserved bytes must never pass for a private record in a reverse record.
  void ClearRestore() {
    for (const auto* tag : {&kRestoreTag, &kRestorePointTag, &kOriginalBytesTag, &kInstalledTag}) {
      if (Tagged(*tag)) ClearedPrivateField();
    }
  }

 private:
  ByteReader Reader() const { return ByteReader(bytes.data(), bytes.size()); }
  // The private field starts with `tag`.
  bool Tagged(const char (&tag)[8]) const {
    ByteReader field = Reader();
    field.Skip(kReservedOffset);
    return field.Text(sizeof tag) == std::string_view(tag, sizeof tag);
  }
  std::uint8_t* ClearedPrivateField() {
    std::uint8_t* field = bytes.data() + kReservedOffset;
    std::memset(field, 0, kPrivateSize);
    return field;
  }
  void MarkFileTag(const char (&tag)[8], ArchiveFile file) {
    std::uint8_t* field = ClearedPrivateField();
    std::memcpy(field, tag, sizeof tag);
    field[8] = static_cast<std::uint8_t>(file);
  }
  std::optional<ArchiveFile> FileTag(const char (&tag)[8]) const {
    if (!Tagged(tag)) return std::nullopt;
    const auto file = static_cast<ArchiveFile>(Reader().U8At(kReservedOffset + 8));
    if (file != ArchiveFile::kData && file != ArchiveFile::kDirectory) return std::nullopt;
    return file;
  }
};

}  // namespace quillon
