#include "installer/package/package_checksum.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "installer/package/pe_reader.h"
#include "installer/util/byte_reader.h"
#include "installer/util/bytes.h"
#include "installer/util/crc32c.h"

namespace quillon {
namespace {

constexpr std::size_t kChunk = 1 << 20;

struct Range {
  std::uint64_t start;
  std::uint64_t size;
};

Status ReadExactly(File& file, std::uint64_t at, void* buffer, std::size_t size) {
  if (ErrorCode e = file.Seek(at); e != err::kSuccess) {
    return Status::IOError("cannot read the package: " + DescribeError(e), e);
  }
  std::size_t got = 0;
  if (ErrorCode e = file.Read(buffer, size, &got); e != err::kSuccess) {
    return Status::IOError("cannot read the package: " + DescribeError(e), e);
  }
  if (got != size) return Status::Corruption("the package ends early", err::kHandleEof);
  return Status::Ok();
}

// The header fields that signing rewrites; none when the file has no PE header where it says.
std::vector<Range> SigningFields(File& file, std::uint64_t end) {
  std::uint8_t lfanew_bytes[4];
  if (end < pe::kDosHeaderSize || !ReadExactly(file, pe::kLfanewOffset, lfanew_bytes, 4)) return {};
  const std::uint64_t optional = static_cast<std::uint64_t>(ByteReader(lfanew_bytes).U32()) +
                                 pe::kOptionalHeaderOffset;
  // The certificate entry moves with the optional header's form; an unreadable magic is taken
  // for PE32, the shipped form.
  std::uint8_t magic[2] = {};
  std::size_t directories = pe::kDataDirectoryOffset;
  if (optional + 2 <= end && ReadExactly(file, optional, magic, 2)) {
    if (const std::size_t at = DataDirectoryOffsetFor(ByteReader(magic).U16()); at != 0) directories = at;
  }
  return {{optional + pe::kChecksumOffset, 4},
          {optional + directories + pe::kCertificateDirectory * 8, 8}};
}

}  // namespace

Status ComputePackageChecksum(File& file, std::uint64_t end, std::uint32_t* crc) {
  const std::vector<Range> blanks = SigningFields(file, end);
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(end, kChunk)));
  std::uint32_t c = 0;
  for (std::uint64_t at = 0; at < end;) {
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(end - at, kChunk));
    if (Status s = ReadExactly(file, at, buffer.data(), size); !s) return s;
    for (const Range& r : blanks) {
      const std::uint64_t from = std::max(r.start, at);
      const std::uint64_t to = std::min(r.start + r.size, at + size);
      if (from < to) std::memset(buffer.data() + (from - at), 0, static_cast<std::size_t>(to - from));
    }
    c = Crc32cExtend(c, buffer.data(), size);
    at += size;
  }
  *crc = c;
  return Status::Ok();
}

Status AppendChecksumBlock(File& file, std::uint32_t data_offset) {
  const std::uint64_t end = file.Position();
  std::uint32_t crc = 0;
  if (Status s = ComputePackageChecksum(file, end, &crc); !s) return s;
  std::uint8_t block[trailer::kChecksumBlockSize];
  StoreU32(block, data_offset);
  std::memcpy(block + 4, trailer::kTag, 4);
  StoreU32(block + 8, crc);
  if (ErrorCode e = file.Seek(end); e != err::kSuccess) {
    return Status::IOError("cannot write the trailer: " + DescribeError(e), e);
  }
  if (ErrorCode e = file.Write(block, sizeof block); e != err::kSuccess) {
    return Status::IOError("cannot write the trailer: " + DescribeError(e), e);
  }
  return Status::Ok();
}

Status VerifyPackageChecksum(File& file, std::uint32_t data_offset, std::uint64_t trailer_start,
                             std::uint64_t package_end) {
  if (package_end <= trailer_start) return Status::Ok();
  // The trailer is a few bytes; a long run of bytes after the last record is damage already.
  constexpr std::uint64_t kLongestTrailer = 4096;
  const Status damaged = Status::Corruption(
      "the package is damaged (its checksum does not match); nothing was changed",
      err::kInvalidData);
  if (package_end - trailer_start > kLongestTrailer) return damaged;
  const std::size_t size = static_cast<std::size_t>(package_end - trailer_start);
  std::vector<std::uint8_t> bytes(size);
  const std::uint8_t* t = bytes.data();
  if (Status s = ReadExactly(file, trailer_start, bytes.data(), size); !s) return s;

  const bool tagged = size >= trailer::kChecksumBlockSize && std::memcmp(t + 4, trailer::kTag, 4) == 0;
  const std::size_t zeros_from = tagged ? trailer::kChecksumBlockSize : std::min<std::size_t>(size, 4);
  if (std::any_of(t + zeros_from, t + size, [](std::uint8_t b) { return b != 0; })) return damaged;
  if (!tagged) return Status::Ok();  // written without a checksum
  ByteReader fields(bytes);
  if (fields.U32At(0) != data_offset) return damaged;
  std::uint32_t crc = 0;
  if (Status s = ComputePackageChecksum(file, trailer_start, &crc); !s) return s;
  return crc == fields.U32At(8) ? Status::Ok() : damaged;
}

}  // namespace quillon
