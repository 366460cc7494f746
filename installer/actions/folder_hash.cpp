#include "installer/actions/folder_hash.h"

#include "installer/platform/text_services.h"
#include "installer/util/text.h"

namespace quillon {

std::string FolderHash(const std::string& text) {
  const std::u16string wide = Utf8ToUtf16(text);
  std::string bytes;
  bytes.reserve(wide.size() * 2);
  for (char16_t c : wide) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return UpperHex(SystemMd5(bytes.data(), bytes.size()));
}

}  // namespace quillon
