#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "installer/platform/file_system.h"
#include "installer/util/status.h"

namespace quillon {

// PE structure sizes and fields the package locator reads. The shipped installer is PE32; the
// x86_64 build of the same program (PE32+) differs only in its optional header.
namespace pe {
constexpr std::size_t kDosHeaderSize = 64;
constexpr std::size_t kLfanewOffset = 0x3C;
constexpr std::size_t kNtHeadersSize = 248;  // signature, file header, PE32 optional header
constexpr std::size_t kFileHeaderOffset = 4;
constexpr std::size_t kOptionalHeaderOffset = 24;
constexpr std::size_t kOptionalHeaderSize = 224;
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::size_t kNumberOfRvaAndSizesOffset = 92;  // within the optional header
constexpr std::size_t kDataDirectoryOffset = 96;        // within the optional header
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::size_t kNtHeadersSizePlus = 264;
constexpr std::size_t kOptionalHeaderSizePlus = 240;
constexpr std::size_t kNumberOfRvaAndSizesOffsetPlus = 108;
constexpr std::size_t kDataDirectoryOffsetPlus = 112;
constexpr std::size_t kChecksumOffset = 64;  // within the optional header, in both forms
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kMaxSections = 96;  // the Windows loader's limit
constexpr std::size_t kResourceDirectory = 2;
constexpr std::size_t kCertificateDirectory = 4;
constexpr std::size_t kResourceDirectorySize = 16;
constexpr std::size_t kResourceEntrySize = 8;
constexpr std::size_t kResourceDataEntrySize = 16;
constexpr std::uint32_t kResourceHighBit = 0x80000000u;
constexpr std::uint32_t kRtRcdata = 10;
constexpr std::uint32_t kRtManifest = 24;
}  // namespace pe

// Where an executable keeps what the package locator needs.
struct PeLayout {
  std::uint64_t file_resource_offset = 0;  // file offset of resource "FILE"'s bytes
  std::uint32_t file_resource_size = 0;
  std::uint32_t data_offset = 0;           // the u32 stored at the start of resource "FILE"
  std::uint32_t certificate_offset = 0;    // certificate table (file offset), 0 when unsigned
  std::uint32_t certificate_size = 0;      // 0 when certificate_offset is 0
  std::uint64_t image_end = 0;             // end of the last section's raw data
  std::uint64_t manifest_offset = 0;       // file offset of the application manifest, 0: none
  std::uint32_t manifest_size = 0;
};

// Where the data directories start within the optional header of this magic; 0 for a magic
// that is neither PE32 nor PE32+.
std::size_t DataDirectoryOffsetFor(std::uint16_t magic);

// Reads the headers, section table and resource directory of a PE32 or PE32+ executable of `file_size`
// bytes. Every field is checked against the file: a damaged or hostile file gives an error,
// never a read outside it.
Status ReadPeLayout(File& file, std::uint64_t file_size, PeLayout* layout);

// What an application manifest asks of Windows: "requireAdministrator, common controls 6,
// 5 Windows version(s), DPI awareness PerMonitorV2, PerMonitor (dpiAware true/pm)" ("" when the
// text is empty; "not DPI aware" when it declares no awareness).
std::string DescribeManifest(std::string_view manifest);

}  // namespace quillon
