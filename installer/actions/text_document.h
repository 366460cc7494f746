#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "installer/package/text_restore_record.h"
#include "installer/platform/file_system.h"
#include "installer/util/code_page.h"

namespace quillon {

// While it lives, a read-only file at `path` is writable; afterwards it has its attributes back.
class KeepAttributes {
 public:
  KeepAttributes(FileSystem& fs, const std::string& path) : fs_(fs), path_(path) {
    if (fs_.GetAttributes(path_, &attributes_) != err::kSuccess ||
        (attributes_ & attr::kReadOnly) == 0) {
      attributes_ = 0;
      return;
    }
    fs_.SetAttributes(path_, attributes_ & ~attr::kReadOnly);
  }
  ~KeepAttributes() {
    if (attributes_ != 0) fs_.SetAttributes(path_, attributes_);
  }
  KeepAttributes(const KeepAttributes&) = delete;
  KeepAttributes& operator=(const KeepAttributes&) = delete;

 private:
  FileSystem& fs_;
  std::string path_;
  std::uint32_t attributes_ = 0;
};

// A text file edited line by line so that every byte the edit does not change stays as it was:
// the encoding (UTF-8 or UTF-16 by byte-order mark, else the code page), the BOM, each line's
// own break (CRLF, LF or CR) and a missing break after the last line. Lines are UTF-8 to the
// caller; an untouched line is written back from its original bytes. The file is held once as
// loaded, with small per-line records, so memory stays a small multiple of the file's size.
class TextDocument {
 public:
  // False when the file does not exist, cannot be read, is larger than kMaxWholeFile or holds no lines (an
  // empty file, or one with only a byte-order mark).
  bool Load(FileSystem& fs, const std::string& path, const CodePage& code_page);

  std::size_t Count() const { return lines_.size(); }
  std::string Line(std::size_t i) const;
  // The start of line i: the text of about its first `bytes` bytes as stored, a little more
  // where a character would be cut in two. *whole says whether that is all of it. Lets a
  // caller look at how a long line begins without converting all of it.
  std::string LineStart(std::size_t i, std::size_t bytes, bool* whole) const;
  // Line i as text in pieces of whole characters, for a caller that need not hold a long line
  // converted all at once.
  void LinePieces(std::size_t i, const std::function<void(std::string_view)>& put) const;
  std::vector<std::string> Lines() const;
  // The bytes line i takes in the file, without its break.
  std::size_t StoredSize(std::size_t i) const;

  void Set(std::size_t i, std::string text);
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

  // Conversions run piece by piece, so only their result is ever held whole.
  void DecodePieces(std::string_view raw, const std::function<void(std::string_view)>& put) const;
  std::string Decode(std::string_view raw) const;
  std::string Encode(std::string_view text) const;
  void AppendEncoded(std::string_view text, std::string* out) const;
  // Whether `text` is what loaded line `line` says, converting it only when it may be.
  bool SameAsLoaded(const TextLine& line, const std::string& text) const;
  std::size_t StoredPieceEnd(std::string_view raw, std::size_t from, std::size_t want) const;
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
  // The loaded line Line() converted last, by its length and hash as text: a caller that reads a
  // line and sets it again is told apart from the original without a second conversion.
  struct Converted {
    std::uint32_t origin = kNew;
    std::size_t size = 0;
    std::size_t hash = 0;
  };
  mutable Converted last_converted_;
};

}  // namespace quillon
