#pragma once
#include <cstddef>
#include <cstdint>

// Byte layout of the package appended to the installer executable. All integers little-endian.
namespace quillon::format {

constexpr std::uint8_t kDataBlockLetter = 'V';
constexpr std::uint8_t kActionLetter = 'N';
constexpr std::size_t kRecordHeaderSize = 5;  // letter + u32 record number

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

// Fixed-size entries of two later actions.
constexpr std::size_t kReplaceStringEntrySize = 3131;  // N5
constexpr std::size_t kRegistryEntrySize = 1032;       // N7

}  // namespace quillon::format
