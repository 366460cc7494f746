/*
 * Builds a profile link by percent-encoding the name byte by byte, then joining it with the site
 * and the lower-cased language code.
 */
#include "installer/app/pages/uploader_link.h"

#include "installer/util/text.h"

namespace quillon {

std::string UploaderLink(const std::string& site, const std::string& language, const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : name) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '~' || c == '.' || c == '_' || c == '-' || c == '(' || c == ')';
    if (kept) {
      encoded += char(c);
    } else {
      encoded += '%';
      // High nibble first, then low: a space (0x20) gives %20, and the byte 0xD0 gives %D0.
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return site + "/" + LowerCase(language) + "/user/" + encoded + "/";
}

}  // namespace quillon
