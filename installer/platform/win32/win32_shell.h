#pragma once
#include "installer/platform/shell.h"

namespace quillon {

// Shell folders, shell links and the "open" verb through shell32 and COM.
class Win32Shell : public Shell {
 public:
  ErrorCode GetKnownFolder(KnownFolder folder, std::string* path) override;
  ErrorCode CreateShellLink(const ShellLink& link) override;
  ErrorCode OpenUrl(const std::string& url) override;
};

}  // namespace quillon
