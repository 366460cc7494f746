#include "installer/package/text_restore_record.h"

namespace quillon {
namespace {

Status ReadText(RecordCursor& c, std::string* text, const char* what) {
  std::uint32_t size = 0;
  if (Status s = c.ReadU32(&size, what); !s) return s;
  if (size > TextRestoreFormat::kMaxText) {
    return Status::Corruption(std::string("a ") + what + " of " + std::to_string(size) +
                         " bytes in a text restore record");
  }
  text->resize(size);
  return c.Read(text->data(), size, what);
}

}  // namespace

std::vector<LineSpan> SplitTextLines(std::string_view file, TextUnit unit, std::size_t bom_size) {
  std::vector<LineSpan> lines;
  const std::size_t width = unit == TextUnit::kByte ? 1 : 2;
  const bool big_endian = unit == TextUnit::kUtf16Be;
  bom_size = std::min(bom_size, file.size());
  if (bom_size > 0) lines.push_back({0, bom_size, 0});
  const std::size_t units = (file.size() - bom_size) / width;
  const std::size_t end = bom_size + units * width;
  auto at = [&](std::size_t offset) -> unsigned {
    const auto a = static_cast<unsigned char>(file[offset]);
    if (width == 1) return a;
    const auto b = static_cast<unsigned char>(file[offset + 1]);
    return big_endian ? (a << 8) | b : (b << 8) | a;
  };
  std::size_t start = bom_size;
  for (std::size_t p = bom_size; p < end; p += width) {
    const unsigned c = at(p);
    if (c != '\r' && c != '\n') continue;
    std::size_t eol = width;
    if (c == '\r' && p + width < end && at(p + width) == '\n') eol += width;
    lines.push_back({start, p + eol - start, eol});
    p += eol - width;
    start = p + width;
  }
  if (start < end) lines.push_back({start, end - start, 0});
  if (end < file.size()) lines.push_back({end, file.size() - end, 0});
  return lines;
}

Status ReadTextRestore(RecordCursor& c, TextRestoreRecord* record) {
  std::uint32_t version = 0;
  if (Status s = c.ReadU32(&version, "text restore version"); !s) return s;
  if (version != TextRestoreFormat::kVersion) {
    return Status::Corruption("a text restore record of unknown version " + std::to_string(version));
  }
  if (Status s = ReadText(c, &record->path, "text restore path"); !s) return s;
  if (Status s = ReadText(c, &record->folder, "text restore folder"); !s) return s;
  std::uint8_t kind[2];
  if (Status s = c.Read(kind, 2, "text restore encoding"); !s) return s;
  if (kind[0] < 1 || kind[0] > 3 || kind[1] > 3) {
    return Status::Corruption("a text restore record of unknown encoding");
  }
  record->unit = static_cast<TextUnit>(kind[0]);
  record->bom_size = kind[1];
  std::uint32_t count = 0;
  if (Status s = c.ReadU32(&count, "text restore hunk count"); !s) return s;
  // Each hunk takes at least 16 bytes: a count the package cannot hold is refused before any
  // memory is set aside for it.
  if (static_cast<std::uint64_t>(count) * 16 > c.remaining()) {
    return Status::Corruption("a text restore record claims more hunks than the package holds");
  }
  record->hunks.clear();
  record->hunks.reserve(count);
  std::uint64_t next_line = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    TextHunk h;
    if (Status s = c.ReadU32(&h.line, "text restore line"); !s) return s;
    if (Status s = c.ReadU32(&h.lines, "text restore line count"); !s) return s;
    if (h.line < next_line) return Status::Corruption("text restore hunks overlap or are out of order");
    next_line = static_cast<std::uint64_t>(h.line) + h.lines;
    if (Status s = c.ReadU32(&h.written_size, "text restore written size"); !s) return s;
    h.written_at = c.position();
    if (Status s = c.Skip(h.written_size, "text restore written lines"); !s) return s;
    if (Status s = c.ReadU32(&h.before_size, "text restore original size"); !s) return s;
    h.before_at = c.position();
    if (Status s = c.Skip(h.before_size, "text restore original lines"); !s) return s;
    record->hunks.push_back(h);
  }
  return Status::Ok();
}

}  // namespace quillon
