#include "installer/package/package_checksum.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "installer/package/pe_reader.h"
#include "installer/util/byte_reader.h"
#include "installer/util/bytes.h"
#include "installer/util/crc32c.h"

namespace quillon {
namespace {

// A quarter mebibyte stays in the processor's second-level cache between the read and the CRC.
constexpr std::size_t kChunk = 256 << 10;
// Past this size the two halves are read and summed on two threads at once.
constexpr std::uint64_t kParallelFrom = 16 << 20;

struct Range {
  std::uint64_t start;
  std::uint64_t size;
};

Status ReadExactly(File& file, std::uint64_t at, void* buffer, std::size_t size) {
  std::size_t got = 0;
  if (ErrorCode e = file.ReadAt(at, buffer, size, &got); e != err::kSuccess) {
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

// The CRC of bytes [from, to) on their own, the signing fields read as zeros.
Status RangeChecksum(File& file, std::uint64_t from, std::uint64_t to,
                     const std::vector<Range>& blanks, std::uint32_t* crc) {
  std::vector<std::uint8_t> buffer(
      static_cast<std::size_t>(std::min<std::uint64_t>(to - from, kChunk)));
  std::uint32_t c = 0;
  for (std::uint64_t at = from; at < to;) {
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(to - at, kChunk));
    if (Status s = ReadExactly(file, at, buffer.data(), size); !s) return s;
    for (const Range& r : blanks) {
      const std::uint64_t blank_from = std::max(r.start, at);
      const std::uint64_t blank_to = std::min(r.start + r.size, at + size);
      if (blank_from < blank_to) {
        std::memset(buffer.data() + (blank_from - at), 0,
                    static_cast<std::size_t>(blank_to - blank_from));
      }
    }
    c = Crc32cExtend(c, buffer.data(), size);
    at += size;
  }
  *crc = c;
  return Status::Ok();
}

// Reading a cached file and summing it both keep one core busy; where the file allows reads from
// two threads, the second half is read and summed on another core beside the first and the two
// CRCs are joined. Where no thread can be started the whole file is summed on this one.
Status SplitChecksum(File& file, std::uint64_t end, const std::vector<Range>& blanks,
                     std::uint32_t* crc) {
  const std::uint64_t middle = end / 2 / kChunk * kChunk;
  Status second_status;
  std::uint32_t second = 0;
  std::thread helper;
  try {
    helper = std::thread([&] { second_status = RangeChecksum(file, middle, end, blanks, &second); });
  } catch (const std::system_error&) {
    return RangeChecksum(file, 0, end, blanks, crc);
  }
  std::uint32_t first = 0;
  const Status first_status = RangeChecksum(file, 0, middle, blanks, &first);
  helper.join();
  if (!first_status) return first_status;
  if (!second_status) return second_status;
  *crc = Crc32cCombine(first, second, end - middle);
  return Status::Ok();
}

}  // namespace

Status ComputePackageChecksum(File& file, std::uint64_t end, std::uint32_t* crc) {
  const std::vector<Range> blanks = SigningFields(file, end);
  if (end >= kParallelFrom && file.ConcurrentReads()) return SplitChecksum(file, end, blanks, crc);
  return RangeChecksum(file, 0, end, blanks, crc);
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
  // The trailer is a few bytes; a long run of bytes after the last record is damage already.
  constexpr std::uint64_t kLongestTrailer = 4096;
  const Status damaged = Status::Corruption(
      "the package is damaged (its checksum does not match); nothing was changed",
      err::kInvalidData);
  // Every package we write is sealed: a file whose end was lost (zeroed by a crash before its
  // last blocks reached the disk, or cut) has no checksum left.
  const Status unsealed = Status::Corruption(
      "the package is damaged (it carries no checksum: its end is missing or was zeroed); "
      "nothing was changed",
      err::kInvalidData);
  if (package_end <= trailer_start) return unsealed;
  if (package_end - trailer_start > kLongestTrailer) return damaged;
  const std::size_t size = static_cast<std::size_t>(package_end - trailer_start);
  std::vector<std::uint8_t> bytes(size);
  const std::uint8_t* t = bytes.data();
  if (Status s = ReadExactly(file, trailer_start, bytes.data(), size); !s) return s;

  const bool tagged = size >= trailer::kChecksumBlockSize && std::memcmp(t + 4, trailer::kTag, 4) == 0;
  if (!tagged) return unsealed;
  if (std::any_of(t + trailer::kChecksumBlockSize, t + size, [](std::uint8_t b) { return b != 0; })) {
    return damaged;
  }
  ByteReader fields(bytes);
  if (fields.U32At(0) != data_offset) return damaged;
  std::uint32_t crc = 0;
  if (Status s = ComputePackageChecksum(file, trailer_start, &crc); !s) return s;
  return crc == fields.U32At(8) ? Status::Ok() : damaged;
}

}  // namespace quillon
