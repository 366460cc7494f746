#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "installer/package/record_layout.h"
#include "installer/platform/file_system.h"
#include "installer/util/status.h"

namespace quillon {

// What an installer or uninstaller file carries, read without running or changing anything.
struct PackageSummary {
  std::uint32_t data_offset = 0;
  std::uint32_t signature_size = 0;
  std::uint64_t file_size = 0;
  int role = 0;  // 1 installer, 2 uninstaller, 0 unknown (no description block)
  std::string mod_name;
  std::uint32_t game_number = 0;
  std::string uninstall_path;
  std::vector<RecordInfo> data_blocks;
  std::vector<RecordInfo> actions;
  std::uint64_t package_end = 0;  // where the action section ends (the trailer follows)
  std::string manifest;           // the executable's application manifest, "" when none
};

// Validates the whole framing of the package in `file` (the executable's headers, resource
// "FILE", every record of both sections) and summarises it. Payloads are skipped, not read.
Status InspectPackage(File& file, PackageSummary* summary);

}  // namespace quillon
