#pragma once
#include "installer/platform/posix/posix_file_system.h"
#include "installer/platform/shell.h"

namespace quillon {

// Shell services on Linux. Known folders map to XDG places, created on first use:
// documents = $XDG_DOCUMENTS_DIR or ~/Documents; the Start menu = <data dir>/quillon/start-menu;
// the Windows folder = "/"; local application data = the data dir. Linux has no shell links,
// so a link is a small "key=value" text file at the link's path.
class PosixShell : public Shell {
 public:
  explicit PosixShell(PosixFileSystem* files) : files_(files) {}
  ErrorCode GetKnownFolder(KnownFolder folder, std::string* path) override;
  ErrorCode CreateShellLink(const ShellLink& link) override;
  // Hands the address to xdg-open when there is one; otherwise writes it to stderr.
  ErrorCode OpenUrl(const std::string& url) override;

 private:
  PosixFileSystem* files_;
};

}  // namespace quillon
