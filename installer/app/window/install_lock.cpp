#include "installer/app/window/install_lock.h"

#include <vector>

#include "installer/util/md5.h"
#include "installer/util/text.h"

namespace quillon {

std::string InstallLock::NameFor(const std::string& game_path) {
  const std::u16string wide = Utf8ToUtf16(game_path);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(wide.size() * 2);
  for (char16_t unit : wide) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return UpperHex(ComputeMd5(bytes.data(), bytes.size()));
}

bool InstallLock::Take(const std::string& game_path) {
  if (mutex_ != nullptr) return true;
  std::unique_ptr<NamedMutex> mutex;
  if (processes_.AcquireMutex(NameFor(game_path), &mutex) != err::kSuccess) return false;
  mutex_ = std::move(mutex);
  return true;
}

}  // namespace quillon
