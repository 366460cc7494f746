#include "installer/package/testing/test_package.h"

#include "installer/package/format.h"
#include "installer/package/package_checksum.h"
#include "installer/package/testing/memory_file.h"
#include "installer/package/testing/pe_fixture.h"

namespace quillon::testing {

PackageBytes& PackageBytes::ModDescription(std::uint8_t role, std::uint32_t game,
                                           const std::string& name,
                                           const std::string& description) {
  std::vector<std::uint8_t> fixed(format::kV1FixedSize, 0);
  fixed[format::kV1RoleOffset] = role;
  StoreU32(fixed.data() + format::kV1ModTypeOffset, 7);
  StoreU32(fixed.data() + format::kV1ModNumberOffset, 4242);
  StoreU32(fixed.data() + format::kV1GameNumberOffset, game);
  fixed[format::kV1PublishedOffset] = 1;
  for (std::size_t i = 0; i < name.size() && i < 1023; ++i)
    fixed[format::kV1ModNameOffset + i] = static_cast<std::uint8_t>(name[i]);
  StoreU32(fixed.data() + format::kV1DescriptionLengthOffset,
           static_cast<std::uint32_t>(description.size()));
  fixed.insert(fixed.end(), description.begin(), description.end());
  return Raw('V', 1, fixed);
}

PackageBytes& PackageBytes::Screenshots(
    const std::vector<std::pair<std::uint8_t, std::string>>& pictures) {
  ByteWriter w;
  w.U32(static_cast<std::uint32_t>(pictures.size()));
  for (const auto& [kind, data] : pictures) {
    w.U8(kind);
    w.U32(static_cast<std::uint32_t>(data.size()));
    w.Text(data);
  }
  return Raw('V', 2, w.bytes());
}

PackageBytes& PackageBytes::FixedEntries(std::uint32_t number,
                                         const std::vector<std::string>& entries) {
  ByteWriter w;
  w.U32(static_cast<std::uint32_t>(entries.size()));
  for (const std::string& entry : entries) w.Fixed(entry, format::kReplaceStringEntrySize);
  return Raw('N', number, w.bytes());
}

PackageBytes& PackageBytes::Raw(char letter, std::uint32_t number,
                                const std::vector<std::uint8_t>& payload) {
  out_.U8(static_cast<std::uint8_t>(letter));
  out_.U32(number);
  out_.Bytes(payload.data(), payload.size());
  return *this;
}

PackageBytes& PackageBytes::Count(std::uint32_t n) {
  out_.U32(n);
  return *this;
}

std::vector<std::uint8_t> MakeInstaller(const std::vector<std::uint8_t>& package,
                                        std::uint32_t certificate_size,
                                        std::uint32_t* data_offset) {
  // The fixture's size does not depend on the data offset, so build it twice.
  PeFixtureOptions options;
  const std::size_t stub_size = MakePeFixture(options).bytes.size();
  options.data_offset = static_cast<std::uint32_t>(stub_size);
  options.overlay = package;
  // Sealed as our writers seal: the checksum block goes where the trailer starts, and the
  // checksum reads the signing fields as zeros, so the certificate may follow.
  const std::size_t trailer_at = options.data_offset + package.size();
  options.overlay.resize(options.overlay.size() + trailer::kChecksumBlockSize, 0);
  options.certificate_size = certificate_size;
  if (data_offset) *data_offset = options.data_offset;
  std::vector<std::uint8_t> bytes = MakePeFixture(options).bytes;
  MemoryFile file(bytes);
  file.Seek(trailer_at);
  AppendChecksumBlock(file, options.data_offset);
  std::copy(file.bytes().begin() + static_cast<std::ptrdiff_t>(trailer_at),
            file.bytes().begin() + static_cast<std::ptrdiff_t>(trailer_at + trailer::kChecksumBlockSize),
            bytes.begin() + static_cast<std::ptrdiff_t>(trailer_at));
  return bytes;
}

std::string ChecksumBlock(const std::string& file_before_trailer, std::uint32_t data_offset) {
  MemoryFile file(std::vector<std::uint8_t>(file_before_trailer.begin(), file_before_trailer.end()));
  file.Seek(file_before_trailer.size());
  AppendChecksumBlock(file, data_offset);
  return std::string(file.bytes().begin() + static_cast<std::ptrdiff_t>(file_before_trailer.size()),
                     file.bytes().end());
}

void Reseal(std::string* file) {
  const std::size_t trailer = file->rfind("QCRC") - 4;
  const std::uint32_t data_offset =
      LoadU32(reinterpret_cast<const std::uint8_t*>(file->data()) + trailer);
  const std::string block = ChecksumBlock(file->substr(0, trailer), data_offset);
  file->replace(trailer, block.size(), block);
}

}  // namespace quillon::testing
