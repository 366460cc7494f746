#pragma once
#include <cstddef>
#include <cstdint>

// Byte layout of the package appended to the installer executable. All integers little-endian.
namespace quillon::format {

constexpr std::uint8_t kDataBlockLetter = 'V';
constexpr std::uint8_t kActionLetter = 'N';
constexpr std::size_t kRecordHeaderSize = 5;  // letter + u32 record number

// Record numbers of the records the packer writes (V1, V2, V3, N1, N2).
constexpr std::uint32_t kModDescriptionRecord = 1;  // V1
constexpr std::uint32_t kScreenshotsRecord = 2;     // V2
constexpr std::uint32_t kTagsRecord = 3;            // V3
constexpr std::uint32_t kCopyRecord = 1;            // N1
constexpr std::uint32_t kDeleteRecord = 2;          // N2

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

// Target folder names an N1/N2 entry may carry besides "" (the game folder).
constexpr const char* kDocumentsFolder = "DOCUMENTS";

// The RCDATA resource whose first 4 bytes hold the data offset (where the package starts).
constexpr const char* kLocatorResourceName = "FILE";
constexpr std::size_t kDataOffsetSize = 4;
// The trailer (data offset again) is padded with zero bytes to this boundary, so that a
// certificate table appended by signing starts aligned.
constexpr std::size_t kTrailerAlignment = 8;

// Fixed-size entries of two later actions.
constexpr std::size_t kReplaceStringEntrySize = 3131;  // N5
constexpr std::size_t kRegistryEntrySize = 1032;       // N7

}  // namespace quillon::format
