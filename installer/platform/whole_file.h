#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "installer/platform/file_system.h"
#include "installer/util/status.h"

namespace quillon {

// The most bytes a file read whole may hold. Only texts, settings and skin pictures are read
// whole; packages, archives and copied files are streamed in chunks. A file over the cap is
// refused before anything is allocated for it.
inline constexpr std::uint64_t kMaxWholeFile = std::uint64_t{64} << 20;

// Reads the file at `path` whole (as much as it holds when it shrinks while being read). On
// failure `*bytes` is left as it was: NotFound for a missing file, InvalidArgument for one over
// kMaxWholeFile, IOError when the system refuses.
Status ReadWholeFile(FileSystem& fs, const std::string& path, std::string* bytes);
Status ReadWholeFile(FileSystem& fs, const std::string& path, std::vector<std::uint8_t>* bytes);

}  // namespace quillon
