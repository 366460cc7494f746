#pragma once
#include <cstddef>
#include <cstdint>

#include "installer/game/img/img_format.h"
#include "installer/util/byte_reader.h"
#include "installer/util/md5.h"

namespace quillon::img {

// What a run left an archive file as, so that an uninstaller can tell whether anything changed
// it since: its length, and a digest of the bytes at its start that hold the header and
// directory and of everything the run appended. Another tool that adds, replaces, renames or
// removes entries rewrites the directory or appends; such a change shows.
struct ArchiveSeal {
  static constexpr std::size_t kSize = 44;

  bool sealed = false;  // false: the run never completed it
  std::uint64_t original_length = 0;
  std::uint64_t sealed_length = 0;
  std::uint64_t hashed_prefix = 0;  // at most sealed_length
  Md5Digest digest{};

  bool operator==(const ArchiveSeal&) const = default;

  void Pack(std::uint8_t* out) const;
  // False, leaving *seal as it was, for bytes no seal was packed into (of any other length too).
  static bool Parse(ByteReader in, ArchiveSeal* seal);
};

// The seal of `file` as it is now, for a run that found it `original_length` bytes long and whose
// header and directory take the first `hashed_prefix` bytes (cut to the file's length).
Status SealOf(File& file, std::uint64_t original_length, std::uint64_t hashed_prefix,
              ArchiveSeal* seal);

}  // namespace quillon::img
