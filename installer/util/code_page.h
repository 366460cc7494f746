#pragma once
#include <string>
#include <string_view>

namespace quillon {

// A Windows "ANSI" code page: how text files without a byte-order mark are stored. Text inside
// the installer is UTF-8; a code page converts at the file's edge.
class CodePage {
 public:
  virtual ~CodePage() = default;
  virtual unsigned Number() const = 0;
  // Bytes in this code page -> UTF-8. Every byte maps to some character.
  virtual std::string ToUtf8(std::string_view bytes) const = 0;
  // UTF-8 -> bytes in this code page; a character the page lacks becomes "?".
  virtual std::string FromUtf8(std::string_view text) const = 0;
};

// The portable single-byte pages: 1252 (Western European) and 1251 (Cyrillic); null for any
// other number. Bytes a page leaves undefined map to U+0080..U+009F and back, as Windows maps
// them, so decoding and encoding again gives the same bytes.
const CodePage* SingleByteCodePage(unsigned number);

}  // namespace quillon
