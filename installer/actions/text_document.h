#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "installer/package/text_restore_record.h"
#include "installer/platform/file_system.h"
#include "installer/util/code_page.h"

namespace quillon {

// A text file edited line by line so that every byte the edit does not change stays as it was:
// the encoding (UTF-8 or UTF-16 by byte-order mark, else the code page), the BOM, each line's
// own break (CRLF, LF or CR) and a missing break after the last line. Lines are UTF-8 to the
// caller; an untouched line is written back from its original bytes. The file is held once as
// loaded, with small per-line records, so memory stays a small multiple of the file's size.
class TextDocument {
 public:
  // Files larger than this are not edited.
  static constexpr std::uint64_t kMaxSize = 64ull << 20;

  // False when the file does not exist, cannot be read, is too large or holds no lines (an
  // empty file, or one with only a byte-order mark).
  bool Load(FileSystem& fs, const std::string& path, const CodePage& code_page);

  std::size_t Count() const { return lines_.size(); }
  std::string Line(std::size_t i) const;
  std::vector<std::string> Lines() const;

  void Set(std::size_t i, const std::string& text);
  // A line inserted before line i (i == Count() appends). It ends with the file's usual break;
  // appended after a last line that has none, it becomes the last line without one.
  void Insert(std::size_t i, const std::string& text);
  // Removing the last line keeps the file's end as it was: with or without a final break.
  void Delete(std::size_t i);

  // The file as edited; `line_starts` receives where each line begins in it, and its end.
  std::string Build(std::vector<std::size_t>* line_starts = nullptr) const;
  // The runs of lines (as SplitTextLines divides `edited`, which Build gave with `line_starts`)
  // that differ from the file as loaded, each with the lines that stood there before, in
  // ascending order.
  struct Hunk {
    std::uint32_t line = 0;
    std::uint32_t lines = 0;
    std::size_t written_start = 0, written_size = 0;  // in `edited`
    std::size_t before_start = 0, before_size = 0;    // in Loaded()
  };
  std::vector<Hunk> Hunks(const std::string& edited,
                          const std::vector<std::size_t>& line_starts) const;

  // Writes `bytes` over the file. On a failed write the file gets the bytes it was loaded from
  // back (as far as it can).
  ErrorCode Write(FileSystem& fs, const std::string& path, const std::string& bytes) const;
  ErrorCode Save(FileSystem& fs, const std::string& path) const { return Write(fs, path, Build()); }

  const std::string& Loaded() const { return loaded_; }
  TextUnit Unit() const { return unit_; }
  std::size_t BomSize() const { return bom_size_; }

 private:
  enum Eol : std::uint8_t { kNone = 0, kCrLf = 1, kLf = 2, kCr = 3 };
  static constexpr std::uint32_t kNew = 0xFFFFFFFFu;
  struct TextLine {
    std::size_t start = 0;       // of the original line's bytes in loaded_
    std::uint32_t size = 0;      // of its text, without the break
    std::uint32_t origin = kNew;  // its number among the loaded lines
    std::uint32_t owned = kNew;   // its new text in owned_ (UTF-8), when changed
    Eol eol = kNone;
    bool dirty = false;        // its bytes may differ from the loaded line's
    bool eol_changed = false;  // its break is not the loaded one
  };

  std::string Decode(std::string_view raw) const;
  std::string Encode(const std::string& text) const;
  std::string EolBytes(Eol eol) const;
  std::string Text(const TextLine& line) const;
  std::size_t LoadedSpanEnd(std::uint32_t origin) const;

  const CodePage* code_page_ = nullptr;
  TextUnit unit_ = TextUnit::kByte;
  bool utf8_ = false;
  std::size_t bom_size_ = 0;
  std::string loaded_;
  std::vector<std::size_t> loaded_starts_;  // of every span SplitTextLines gave, and the end
  std::size_t first_line_span_ = 0;  // the span of loaded line 0 (1 after a BOM)
  bool odd_tail_ = false;            // the last span is an odd byte of UTF-16 text
  Eol default_eol_ = kCrLf;
  std::vector<TextLine> lines_;
  std::vector<std::string> owned_;
};

}  // namespace quillon
