#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "installer/package/record_layout.h"
#include "installer/platform/file_system.h"
#include "installer/util/md5.h"

namespace quillon {

// How a text file divides into lines, the same way for the install that edits it and for the
// uninstall that puts it back. A byte-order mark is a line of its own, then come the lines of the
// body, each with its break (CRLF, LF or a lone CR, in units of the encoding), the last one
// perhaps without; an odd last byte of UTF-16 text is a line of its own too. The lines joined are
// the file, byte for byte.
enum class TextUnit : std::uint8_t { kByte = 1, kUtf16Le = 2, kUtf16Be = 3 };

struct LineSpan {
  std::size_t start = 0;
  std::size_t size = 0;  // with the break
  std::size_t eol = 0;   // bytes of the break at its end
};

std::vector<LineSpan> SplitTextLines(std::string_view file, TextUnit unit, std::size_t bom_size);

// A line of a file read piece by piece.
struct StreamSpan {
  std::uint64_t start = 0;
  std::uint64_t size = 0;  // with the break
  std::uint32_t eol = 0;   // bytes of the break at its end
  std::uint64_t end() const { return start + size; }
  std::uint64_t text_size() const { return size - eol; }
};

// The lines of bytes [from, end) of a file, as SplitTextLines divides the text after a BOM,
// one at a time and without holding more of the file than its buffer.
class LineReader {
 public:
  LineReader(File& file, TextUnit unit, std::uint64_t from, std::uint64_t end);
  // The next line; false at the end or when reading failed (error() says which).
  bool Next(StreamSpan* span);
  ErrorCode error() const { return error_; }
  // Where the next line starts.
  std::uint64_t position() const { return position_; }
  // Bytes [from, from + size) when the buffer holds them all, else an empty view.
  std::string_view Buffered(std::uint64_t from, std::size_t size) const {
    if (from < buffer_start_ || from + size > buffer_start_ + buffer_size_) return {};
    return std::string_view(buffer_.data() + (from - buffer_start_), size);
  }

 private:
  // The unit at `offset` (which lies before units_end_), reading as needed; -1 when reading fails.
  long Unit(std::uint64_t offset);

  File& file_;
  std::size_t width_;
  bool big_endian_;
  std::uint64_t position_;
  std::uint64_t units_end_;  // the end of the whole units
  std::uint64_t end_;
  std::vector<char> buffer_;
  std::uint64_t buffer_start_ = 0;
  std::size_t buffer_size_ = 0;
  ErrorCode error_ = err::kSuccess;
};

// How many lines SplitTextLines finds in `size` bytes of `file` at `from` (no BOM among them).
ErrorCode CountTextLines(File& file, TextUnit unit, std::uint64_t from, std::uint64_t size,
                         std::uint64_t* lines);
// The MD5 of `size` bytes of `file` at `from`, read piece by piece.
ErrorCode DigestRange(File& file, std::uint64_t from, std::uint64_t size, Md5Digest* digest);

// The uninstaller's record of one text edit, in an N5 or N6 record (the format's own reverse
// entries cannot hold lines of any length or byte, nor tell two equal lines apart). Its count
// field holds kTextRestoreMarker, which no real count can be, then:
//
//   u32 version | u32 length + path | u32 length + target folder name | u8 unit | u8 BOM size
//
// and, in version 1 (written by earlier installers, still read):
//
//   u32 hunk count | per hunk: u32 first line, u32 line count, u32 length + the lines the install
//   wrote there, u32 length + the lines that were there before
//
// In version 2 the lines the install wrote are known by their size and MD5 only, so a record
// holds the old lines once; and the hunks end with a first line of kEndOfHunks instead of being
// counted first, so an edit writes its record as it streams through the file:
//
//   per hunk: u32 first line, u32 line count, u64 size + 16-byte MD5 of the lines the install
//   wrote there, u64 length + the lines that were there before | u32 kEndOfHunks
//
// Lines are numbered from 0 as SplitTextLines gives them for the file as the install left it;
// hunks are in ascending order and do not overlap.
struct TextRestoreFormat {
  static constexpr std::uint32_t kMarker = 0xFFFFFFFFu;
  static constexpr std::uint32_t kVersionWhole = 1;
  static constexpr std::uint32_t kVersion = 2;
  static constexpr std::uint32_t kEndOfHunks = 0xFFFFFFFFu;
  static constexpr std::uint32_t kMaxText = 1024;  // path and folder name
};

struct TextHunk {
  std::uint32_t line = 0;
  std::uint32_t lines = 0;
  std::uint64_t written_size = 0;
  // The lines the install wrote: their bytes in the package (version 1) or their digest.
  bool written_kept = false;
  std::uint64_t written_at = 0;
  Md5Digest written_digest{};
  std::uint64_t before_at = 0;  // package offset of the lines that were there before
  std::uint64_t before_size = 0;
};

struct TextRestoreRecord {
  std::string path;
  std::string folder;
  TextUnit unit = TextUnit::kByte;
  std::uint8_t bom_size = 0;
  std::vector<TextHunk> hunks;
};

// Reads the record after its marker, checking every length against what the package holds;
// the hunks' bytes are skipped, their offsets kept.
Status ReadTextRestore(RecordCursor& cursor, TextRestoreRecord* record);

}  // namespace quillon
