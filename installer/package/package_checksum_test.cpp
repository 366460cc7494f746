#include "installer/package/package_checksum.h"

#include <gtest/gtest.h>

#include <vector>

#include "installer/package/testing/memory_file.h"
#include "installer/package/testing/pe_fixture.h"
#include "installer/util/bytes.h"
#include "installer/util/crc32c.h"

namespace quillon {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A PE file with `overlay_size` pseudo-random bytes after it, and where signing writes its two
// header fields.
struct SignedLikeFile {
  Bytes bytes;
  std::uint64_t checksum_field = 0;
  std::uint64_t certificate_entry = 0;
};

SignedLikeFile MakeFile(std::size_t overlay_size) {
  testing::PeFixtureOptions options;
  options.overlay.resize(overlay_size);
  std::uint32_t x = static_cast<std::uint32_t>(overlay_size);
  for (auto& b : options.overlay) b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  const testing::PeFixture pe = testing::MakePeFixture(options);
  // The optional header follows the 4-byte signature and the 20-byte file header; its checksum
  // is at 64, the certificate table is data directory 4.
  return {pe.bytes, pe.nt_headers + 24 + 64, pe.data_directories + 4 * 8};
}

TEST(PackageChecksumTest, TwoThreadsSumLikeOneWithSigningFieldsAsZeros) {
  // Sizes below, at and past the size where the second thread starts, with odd ends.
  for (std::size_t overlay : {8u << 20, 16u << 20, (16u << 20) + 13, (40u << 20) + 5}) {
    const SignedLikeFile f = MakeFile(overlay);
    const std::uint32_t expected = Crc32c(f.bytes.data(), f.bytes.size());
    Bytes signed_bytes = f.bytes;
    StoreU32(&signed_bytes[f.checksum_field], 0x12345678);
    StoreU32(&signed_bytes[f.certificate_entry], 0x00ABCDEF);
    StoreU32(&signed_bytes[f.certificate_entry + 4], 0x2000);
    for (const bool concurrent : {false, true}) {
      testing::MemoryFile file(signed_bytes);
      file.set_concurrent_reads(concurrent);
      ASSERT_EQ(file.Seek(77), err::kSuccess);
      std::uint32_t crc = 0;
      const Status s = ComputePackageChecksum(file, signed_bytes.size(), &crc);
      ASSERT_TRUE(s) << s.message();
      EXPECT_EQ(crc, expected) << overlay << (concurrent ? " on two threads" : " on one");
      EXPECT_EQ(file.Position(), 77u) << "the caller's position stays";
    }
  }
}

TEST(PackageChecksumTest, AFailedReadOnEitherThreadFailsTheSum) {
  const SignedLikeFile f = MakeFile(24u << 20);
  const std::uint64_t end = f.bytes.size();
  for (const std::uint64_t bad : {std::uint64_t{4096}, end / 2 - 1, end / 2 + (1 << 20), end - 1}) {
    testing::MemoryFile file(f.bytes);
    file.set_concurrent_reads(true);
    file.FailReadsFrom(bad, err::kReadFault);
    std::uint32_t crc = 0;
    const Status s = ComputePackageChecksum(file, end, &crc);
    EXPECT_FALSE(s) << bad;
    EXPECT_EQ(s.kind(), Status::Kind::kIOError) << bad;
    EXPECT_EQ(s.code(), err::kReadFault) << bad;
  }
  // A file shorter than the range asked for is damage, whichever thread reaches its end.
  testing::MemoryFile short_file(f.bytes);
  short_file.set_concurrent_reads(true);
  std::uint32_t crc = 0;
  const Status s = ComputePackageChecksum(short_file, end + 100, &crc);
  EXPECT_EQ(s.kind(), Status::Kind::kCorruption);
}

}  // namespace
}  // namespace quillon
