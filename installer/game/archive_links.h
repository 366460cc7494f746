#pragma once
#include <string>

#include "installer/platform/file_system.h"

namespace quillon {

// "" when the archive at `archive_path` (relative to the game folder `game_path`) and, with
// `directory_too`, its directory file beside it are reached through no symbolic link or
// junction leading outside the game folder and are no links themselves; else why not, for
// people. A change through such a link would land outside the folder the uninstaller restores.
std::string CheckArchiveLinks(FileSystem& fs, const std::string& game_path,
                              const std::string& archive_path, bool directory_too);

}  // namespace quillon
