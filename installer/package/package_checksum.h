#pragma once
#include <cstddef>
#include <cstdint>

#include "installer/platform/file_system.h"
#include "installer/util/status.h"

namespace quillon {

// The trailer that follows a package's action section. The format only asks for the data offset
// there (nothing reads it back); ours adds a tag and the CRC-32C of the whole file before the
// trailer, so that a damaged installer or uninstaller is refused before it changes anything:
//
//   u32 data offset | "QCRC" | u32 CRC-32C of bytes [0, trailer start) | zero bytes ...
//
// The CRC reads the PE checksum field and the certificate table entry as zeros: signing an
// installer rewrites exactly those two header fields and appends the certificate after the
// trailer, so a signed installer keeps its checksum.
namespace trailer {
constexpr char kTag[4] = {'Q', 'C', 'R', 'C'};
constexpr std::size_t kChecksumBlockSize = 12;  // data offset, tag, CRC
}  // namespace trailer

// CRC-32C of the first `end` bytes of an executable file, read in chunks (a large file on two
// threads where it allows that); the file's position stays where it was.
Status ComputePackageChecksum(File& file, std::uint64_t end, std::uint32_t* crc);

// Appends the data offset, the tag and the CRC of everything before the current position
// (which must be the end of the file).
Status AppendChecksumBlock(File& file, std::uint32_t data_offset);

// Checks the trailer region [trailer_start, package_end) of a package whose action section ends
// at trailer_start. It passes only when it carries a checksum and the CRC, the data offset and
// the zero padding all match; anything else (no checksum at all included) is damage. Leaves the
// file position unspecified.
Status VerifyPackageChecksum(File& file, std::uint32_t data_offset, std::uint64_t trailer_start,
                             std::uint64_t package_end);

}  // namespace quillon
