#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quillon::testing {

struct PeFixtureOptions {
  std::uint32_t data_offset = 0;            // the u32 stored in resource "FILE"
  std::u16string resource_name = u"FILE";   // name of the second RCDATA entry
  std::vector<std::uint8_t> overlay;        // bytes after the last section (a package)
  std::uint32_t certificate_size = 0;       // non-zero: a certificate table ends the file
  bool pe32_plus = false;                   // the x86_64 form of the headers
};

// A small but complete PE32 (or PE32+) GUI executable: headers, a .text and a .rsrc section, resource
// types 3 (empty) and 10 (RCDATA "DATA" and "FILE"). The offsets let tests damage each part.
struct PeFixture {
  std::vector<std::uint8_t> bytes;
  std::uint64_t nt_headers = 0;
  std::uint64_t section_table = 0;
  std::uint64_t data_directories = 0;  // file offset of the optional header's data directories
  std::uint64_t directory_count = 0;   // file offset of NumberOfRvaAndSizes
  std::uint64_t rsrc_raw = 0;          // file offset of the .rsrc section
  std::uint32_t rsrc_rva = 0;
  std::uint64_t root_directory = 0;    // file offsets of resource structures
  std::uint64_t rcdata_directory = 0;
  std::uint64_t file_entry = 0;        // the 8-byte entry naming "FILE" in the RCDATA directory
  std::uint64_t file_languages = 0;
  std::uint64_t file_data_entry = 0;
  std::uint64_t file_name = 0;
  std::uint64_t file_data = 0;         // where the u32 data offset is stored
  std::uint64_t image_end = 0;
  std::uint64_t certificate_offset = 0;
};

PeFixture MakePeFixture(const PeFixtureOptions& options = {});

}  // namespace quillon::testing
