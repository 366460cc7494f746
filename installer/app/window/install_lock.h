#pragma once
#include <memory>
#include <string>

#include "installer/platform/processes.h"

namespace quillon {

// Keeps two installers off one game folder: a system-wide mutex named after the folder.
class InstallLock {
 public:
  explicit InstallLock(Processes& processes) : processes_(processes) {}

  // The mutex name: upper-case hexadecimal MD5 of the folder path's UTF-16LE bytes.
  static std::string NameFor(const std::string& game_path);

  // True when this window holds the lock afterwards (holding it already counts, whatever the
  // folder); false when another installer holds it or the mutex cannot be made.
  bool Take(const std::string& game_path);
  void Release() { mutex_.reset(); }
  bool Held() const { return mutex_ != nullptr; }

 private:
  Processes& processes_;
  std::unique_ptr<NamedMutex> mutex_;
};

}  // namespace quillon
