#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "installer/util/bytes.h"

namespace quillon::testing {

// Builds package bytes record by record, including malformed ones, for engine tests.
class PackageBytes {
 public:
  // A V1 record: role, game number, mod name, description.
  PackageBytes& ModDescription(std::uint8_t role, std::uint32_t game, const std::string& name,
                               const std::string& description = "");
  // A V2 record with pictures given as (kind, bytes).
  PackageBytes& Screenshots(const std::vector<std::pair<std::uint8_t, std::string>>& pictures);
  // An N5 record whose entries are 3131 bytes each, starting with the given text.
  PackageBytes& FixedEntries(std::uint32_t number, const std::vector<std::string>& entries);
  // A record of any letter and number with a raw payload.
  PackageBytes& Raw(char letter, std::uint32_t number, const std::vector<std::uint8_t>& payload);
  PackageBytes& Count(std::uint32_t n);  // a section count

  const std::vector<std::uint8_t>& bytes() const { return out_.bytes(); }
  std::vector<std::uint8_t>& bytes() { return out_.bytes(); }

 private:
  ByteWriter out_;
};

// A whole installer: a small PE32 whose resource "FILE" points after itself, then `package`,
// then the 4-byte trailer. `certificate_size` > 0 appends a certificate table after the trailer.
std::vector<std::uint8_t> MakeInstaller(const std::vector<std::uint8_t>& package,
                                        std::uint32_t certificate_size = 0,
                                        std::uint32_t* data_offset = nullptr);

// The trailer's checksum block (data offset, tag, CRC) that follows `file_before_trailer`.
std::string ChecksumBlock(const std::string& file_before_trailer, std::uint32_t data_offset);
// Seals a sealed installer again after a test changed its bytes on purpose.
void Reseal(std::string* file);

}  // namespace quillon::testing
