#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "installer/package/record_layout.h"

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

// The uninstaller's record of one text edit, in an N5 or N6 record (the format's own reverse
// entries cannot hold lines of any length or byte, nor tell two equal lines apart). Its count
// field holds kTextRestoreMarker, which no real count can be, then:
//
//   u32 version (1) | u32 length + path | u32 length + target folder name | u8 unit | u8 BOM size
//   u32 hunk count | per hunk: u32 first line, u32 line count, u32 length + the lines the install
//   wrote there, u32 length + the lines that were there before
//
// Lines are numbered from 0 as SplitTextLines gives them for the file as the install left it;
// hunks are in ascending order and do not overlap.
struct TextRestoreFormat {
  static constexpr std::uint32_t kMarker = 0xFFFFFFFFu;
  static constexpr std::uint32_t kVersion = 1;
  static constexpr std::uint32_t kMaxText = 1024;  // path and folder name
};

struct TextHunk {
  std::uint32_t line = 0;
  std::uint32_t lines = 0;
  std::uint64_t written_at = 0;  // package offsets of the two byte runs
  std::uint32_t written_size = 0;
  std::uint64_t before_at = 0;
  std::uint32_t before_size = 0;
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
