#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Byte layout of the package appended to the installer executable. All integers little-endian.
namespace quillon::format {

constexpr std::uint8_t kDataBlockLetter = 'V';
constexpr std::uint8_t kActionLetter = 'N';
constexpr std::size_t kRecordHeaderSize = 5;  // letter + u32 record number

// A record's identity: its letter and number ("N3"). Components claim records by it.
struct RecordKey {
  char letter = 0;
  std::uint32_t number = 0;
  constexpr bool operator==(const RecordKey&) const = default;
  std::string Name() const { return std::string(1, letter) + std::to_string(number); }
};

// Data blocks.
constexpr RecordKey kModDescription{kDataBlockLetter, 1};
constexpr RecordKey kScreenshots{kDataBlockLetter, 2};
constexpr RecordKey kTags{kDataBlockLetter, 3};
constexpr RecordKey kModels{kDataBlockLetter, 6};
constexpr RecordKey kSkin{kDataBlockLetter, 7};
// Actions.
constexpr RecordKey kCopy{kActionLetter, 1};
constexpr RecordKey kDelete{kActionLetter, 2};
constexpr RecordKey kArchiveImport{kActionLetter, 3};
constexpr RecordKey kArchiveDelete{kActionLetter, 4};
constexpr RecordKey kReplaceString{kActionLetter, 5};
constexpr RecordKey kSettings{kActionLetter, 6};
constexpr RecordKey kRegistry{kActionLetter, 7};

constexpr std::uint32_t kModDescriptionRecord = kModDescription.number;
constexpr std::uint32_t kScreenshotsRecord = kScreenshots.number;
constexpr std::uint32_t kTagsRecord = kTags.number;
constexpr std::uint32_t kCopyRecord = kCopy.number;
constexpr std::uint32_t kDeleteRecord = kDelete.number;

// V1, mod description: fixed part then the counted description text.
constexpr std::size_t kV1FixedSize = 3090;
constexpr std::size_t kV1RoleOffset = 0;
constexpr std::size_t kV1ModTypeOffset = 1;
constexpr std::size_t kV1ModNumberOffset = 5;
constexpr std::size_t kV1GameNumberOffset = 9;
constexpr std::size_t kV1DefaultPathOffset = 13;
constexpr std::size_t kV1PublishedOffset = 1037;
constexpr std::size_t kV1ModNameOffset = 1038;
constexpr std::size_t kV1UninstallPathOffset = 2062;
constexpr std::size_t kV1DescriptionLengthOffset = 3086;
constexpr std::size_t kTextFieldSize = 1024;
constexpr std::uint8_t kRoleInstaller = 1;
constexpr std::uint8_t kRoleUninstaller = 2;

// V2, screenshots: u32 count, then per picture a kind byte, u32 length and the bytes.
constexpr std::size_t kPictureHeaderSize = 5;
enum PictureKind : std::uint8_t { kJpeg = 1, kBmp = 2, kGif = 3, kPng = 4 };

// V3, tags: u32 count, then per tag three u32 (number, value, text length) and the text.
constexpr std::size_t kTagHeaderSize = 12;

// N1 file header (and the first 1074 bytes of it for N2 entries).
constexpr std::size_t kPathSize = 1024;
constexpr std::size_t kFolderNameSize = 50;
constexpr std::size_t kDeleteEntrySize = kPathSize + kFolderNameSize;  // 1074
constexpr std::size_t kFileHeaderSize = kDeleteEntrySize + 4;          // 1078

// The records that list files (N1 to N4): u32 count, then per file a fixed-size entry with two
// NUL-padded texts and, where the record carries the file's bytes, their u32 length followed by
// the bytes.
struct TextField {
  std::size_t at;
  std::size_t size;
};
struct FileEntryLayout {
  std::size_t size;
  TextField name;    // the file: a path, or an archive entry's name
  TextField folder;  // where it lies: a target folder name, or the archive's path
  std::size_t data_size_at;
  bool carries_data;  // the entry is followed by data_size bytes
  // Where a reverse record keeps what the install left at the path (0: not kept): one kind byte,
  // u32 CRC-32C and u64 size, then the u32 attributes the file had before (0: not kept), in the
  // unused end of the folder name field.
  std::size_t state_at = 0;
};
// N3 and N4 share the IMG file record: archive path, entry name, 50 reserved bytes (copied
// through by the installer), data size.
constexpr std::size_t kImgRecordSize = 1178;
constexpr TextField kImgArchivePath{0, kPathSize};
constexpr TextField kImgEntryName{1024, 100};
constexpr std::size_t kImgReservedAt = 1124;
constexpr std::size_t kImgReservedSize = 50;
constexpr std::size_t kImgDataSizeAt = 1174;

// Folder names are short ("DOCUMENTS"): the state after the install follows them at offset 32.
constexpr std::size_t kFileStateAt = kPathSize + 32;
constexpr std::size_t kFileStateSize = 13;
constexpr std::size_t kOriginalAttributesAt = kFileStateAt + kFileStateSize;
static_assert(kOriginalAttributesAt + 4 <= kDeleteEntrySize);
constexpr FileEntryLayout kCopyEntry{kFileHeaderSize, {0, kPathSize},
                                     {kPathSize, kFolderNameSize}, kDeleteEntrySize, true,
                                     kFileStateAt};
constexpr FileEntryLayout kDeleteEntry{kDeleteEntrySize, {0, kPathSize},
                                       {kPathSize, kFolderNameSize}, 0, false, kFileStateAt};
constexpr FileEntryLayout kArchiveImportEntry{kImgRecordSize, kImgEntryName, kImgArchivePath,
                                              kImgDataSizeAt, true};
constexpr FileEntryLayout kArchiveDeleteEntry{kImgRecordSize, kImgEntryName, kImgArchivePath,
                                              kImgDataSizeAt, false};

// The file-listing record of each key.
constexpr const FileEntryLayout* FileEntryLayoutOf(RecordKey key) {
  if (key == kCopy) return &kCopyEntry;
  if (key == kDelete) return &kDeleteEntry;
  if (key == kArchiveImport) return &kArchiveImportEntry;
  if (key == kArchiveDelete) return &kArchiveDeleteEntry;
  return nullptr;
}

// V6, the model catalogue: u32 flags, u16 page count; per page u16 kind, u32 model count, u32
// text length and the text; per model u32 number, u32 picture length, u32 sheet length, the
// picture and the sheet.
constexpr std::size_t kModelsHeadSize = 6;
constexpr std::size_t kModelPageHeadSize = 10;
constexpr std::size_t kModelHeadSize = 12;
constexpr std::uint32_t kChangeableModels = 216584;  // flags: the user may choose another model

// V7, the skin: two u32 fields (the second is the atlas length; the first is kept as read and
// written as 0), the atlas PNG, u32 JSON length and the skin document (UTF-8).
constexpr std::size_t kSkinHeadSize = 8;
constexpr std::size_t kSkinAtlasLengthOffset = 4;

// Target folder names an N1/N2 entry may carry besides "" (the game folder).
constexpr const char* kDocumentsFolder = "DOCUMENTS";

// The RCDATA resource whose first 4 bytes hold the data offset (where the package starts).
constexpr const char* kLocatorResourceName = "FILE";
constexpr std::size_t kDataOffsetSize = 4;
// The trailer (data offset again) is padded with zero bytes to this boundary, so that a
// certificate table appended by signing starts aligned.
constexpr std::size_t kTrailerAlignment = 8;

// Fixed-size entries of the editing actions (edit_records.h has their fields).
constexpr std::size_t kReplaceStringEntrySize = 3131;  // N5
constexpr std::size_t kSettingsEntrySize = 3073;       // N6
constexpr std::size_t kRegistryEntrySize = 1032;       // N7
constexpr std::size_t kEditTextSize = 1024;

}  // namespace quillon::format
