#pragma once
#include <string>

#include "installer/platform/errors.h"

namespace quillon {

enum class KnownFolder {
  kDocuments,       // the user's documents ("My Documents")
  kCommonPrograms,  // the all-users Start menu "Programs" folder
  kWindows,         // the Windows folder (its drive gives the default game folder's drive)
  kLocalAppData,    // per-user application data
};

struct ShellLink {
  std::string link_path;          // the .lnk file to write
  std::string target;             // program the link starts
  std::string arguments;          // may be empty
  std::string working_directory;  // folder the program starts in
  std::string icon_path;          // file holding the icon
  int icon_index = 0;
};

// Shell services.
class Shell {
 public:
  virtual ~Shell() = default;
  // The folder's path without a trailing separator; err::kPathNotFound when it has none here.
  virtual ErrorCode GetKnownFolder(KnownFolder folder, std::string* path) = 0;
  virtual ErrorCode CreateShellLink(const ShellLink& link) = 0;
  // Opens an address with the shell's "open" verb (a browser for web addresses).
  virtual ErrorCode OpenUrl(const std::string& url) = 0;
};

}  // namespace quillon
