#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "installer/platform/file_system.h"
#include "installer/util/code_page.h"

namespace quillon {

// A text file edited line by line so that every byte the edit does not change stays as it was:
// the encoding (UTF-8 or UTF-16 by byte-order mark, else the code page), the BOM, each line's
// own break (CRLF, LF or CR) and a missing break after the last line. Lines are UTF-8 in
// memory; an untouched line is written back from its original bytes.
class TextDocument {
 public:
  // Files larger than this are not edited.
  static constexpr std::uint64_t kMaxSize = 64ull << 20;

  // False when the file does not exist, cannot be read, is too large or holds no lines (an
  // empty file, or one with only a byte-order mark).
  bool Load(FileSystem& fs, const std::string& path, const CodePage& code_page);
  // On a failed write the file gets the bytes it was loaded from back (as far as it can).
  ErrorCode Save(FileSystem& fs, const std::string& path) const;

  std::size_t Count() const { return lines_.size(); }
  const std::string& Line(std::size_t i) const { return lines_[i].text; }
  std::vector<std::string> Lines() const;

  void Set(std::size_t i, std::string text) { lines_[i].text = std::move(text); }
  // A line inserted before line i (i == Count() appends). It ends with the file's usual break;
  // appended after a last line that has none, it becomes the last line without one.
  void Insert(std::size_t i, std::string text);
  // Removing the last line keeps the file's end as it was: with or without a final break.
  void Delete(std::size_t i);

 private:
  enum class Encoding { kCodePage, kUtf8, kUtf16Le, kUtf16Be };
  struct TextLine {
    std::string text;      // UTF-8
    std::string original;  // the text as loaded ("" for an inserted line)
    std::string raw;       // the line's bytes in the file, without its break
    std::string eol;       // "\r\n", "\n", "\r" or "" (UTF-8)
    bool loaded = false;
  };

  std::string Encode(const std::string& text) const;

  Encoding encoding_ = Encoding::kCodePage;
  const CodePage* code_page_ = nullptr;
  std::string loaded_;  // the file as loaded
  std::string bom_;
  std::string trailing_;
  std::string default_eol_ = "\r\n";
  std::vector<TextLine> lines_;
};

}  // namespace quillon
