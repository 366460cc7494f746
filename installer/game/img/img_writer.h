#pragma once
#include <cstdint>
#include <string>

#include "installer/game/img/sa_archive.h"

namespace quillon::img {

// Adds `name` (not yet in the archive) with `size` bytes from `source`. When the directory has
// no room for one more entry before the lowest data block, that block moves to the end of the
// file first. The data goes to the free-space finder's place, padded to whole sectors; then the
// entry is appended and the header's count grows.
Status WriteNewFile(SaArchive& archive, const std::string& name, std::uint64_t size,
                    const DataSource& source);

// Puts a deleted entry back into directory slot `index` (at most the count) as a new entry, even
// when another entry has the same name; placed and padded as WriteNewFile does.
Status RestoreEntry(SaArchive& archive, std::size_t index, const std::string& name,
                    std::uint64_t size, const DataSource& source);

// Rewrites entry `index` with `size` bytes from `source` under `name`. The archive "gta3.img"
// (its file name, exact) and the files "radar*.ipl" get the data appended at the end; any other
// replacement goes to the finder's place. The old block stays in the file, unused.
Status ReplaseFile(SaArchive& archive, std::size_t index, const std::string& archive_file_name,
                   const std::string& name, std::uint64_t size, const DataSource& source);

// The marker entry by which the installer recognises an archive it has written to.
constexpr const char* kMarkerName = "hvn.dff";

// Adds the marker entry (one zero sector) to the archive at `path`. False, changing nothing,
// when it cannot be opened or read safely or already holds the marker.
bool WriteMetka(FileSystem& fs, const std::string& path);

}  // namespace quillon::img
