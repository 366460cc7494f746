/*
 * Checks the archive for links leading outside the game folder, then its directory file only if
 * the archive passed and directory_too is set.
 */
#include "installer/game/archive_links.h"

#include "installer/actions/package_paths.h"
#include "installer/game/img/vc_archive.h"

namespace quillon {

std::string CheckArchiveLinks(FileSystem& fs, const std::string& game_path,
                              const std::string& archive_path, bool directory_too) {
  std::string reason = CheckLinks(fs, game_path, archive_path);
  if (reason.empty() && directory_too) {
    reason = CheckLinks(fs, game_path, img::DirectoryPathOf(archive_path));
  }
  return reason;
}

}  // namespace quillon
