#include "installer/package/text_restore_record.h"

#include <algorithm>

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

LineReader::LineReader(File& file, TextUnit unit, std::uint64_t from, std::uint64_t end)
    : file_(file),
      width_(unit == TextUnit::kByte ? 1 : 2),
      big_endian_(unit == TextUnit::kUtf16Be),
      position_(from),
      units_end_(from + (end - std::min(from, end)) / width_ * width_),
      end_(std::max(from, end)) {}

long LineReader::Unit(std::uint64_t offset) {
  if (offset < buffer_start_ || offset + width_ > buffer_start_ + buffer_size_) {
    constexpr std::size_t kBuffer = 256 << 10;
    buffer_.resize(kBuffer);
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(kBuffer, units_end_ - offset));
    std::size_t got = 0;
    if (ErrorCode e = file_.ReadAt(offset, buffer_.data(), want, &got); e != err::kSuccess) {
      error_ = e;
      return -1;
    }
    if (got < width_) {
      error_ = err::kReadFault;  // the file is shorter than it was
      return -1;
    }
    buffer_start_ = offset;
    buffer_size_ = got;
  }
  const std::size_t at = static_cast<std::size_t>(offset - buffer_start_);
  const auto a = static_cast<unsigned char>(buffer_[at]);
  if (width_ == 1) return a;
  const auto b = static_cast<unsigned char>(buffer_[at + 1]);
  return big_endian_ ? (a << 8) | b : (b << 8) | a;
}

bool LineReader::Next(StreamSpan* span) {
  if (error_ != err::kSuccess) return false;
  const std::uint64_t start = position_;
  if (start >= units_end_) {
    if (start >= end_) return false;
    *span = {start, end_ - start, 0};  // an odd last byte of UTF-16 text
    position_ = end_;
    return true;
  }
  for (std::uint64_t p = start; p < units_end_;) {
    // Bytes: look for a break in what the buffer holds without asking for each byte.
    if (width_ == 1 && p >= buffer_start_ && p < buffer_start_ + buffer_size_) {
      const char* from = buffer_.data() + (p - buffer_start_);
      const char* to = buffer_.data() + buffer_size_;
      const char* q = from;
      while (q < to && *q != '\r' && *q != '\n') ++q;
      p += static_cast<std::uint64_t>(q - from);
      if (q == to) continue;
    }
    const long c = Unit(p);
    if (c < 0) return false;
    if (c != '\r' && c != '\n') {
      p += width_;
      continue;
    }
    std::uint32_t eol = static_cast<std::uint32_t>(width_);
    if (c == '\r' && p + width_ < units_end_) {
      const long next = Unit(p + width_);
      if (next < 0) return false;
      if (next == '\n') eol += static_cast<std::uint32_t>(width_);
    }
    *span = {start, p + eol - start, eol};
    position_ = p + eol;
    return true;
  }
  *span = {start, units_end_ - start, 0};
  position_ = units_end_;
  return true;
}

ErrorCode CountTextLines(File& file, TextUnit unit, std::uint64_t from, std::uint64_t size,
                         std::uint64_t* lines) {
  LineReader reader(file, unit, from, from + size);
  StreamSpan span;
  *lines = 0;
  while (reader.Next(&span)) ++*lines;
  return reader.error();
}

ErrorCode DigestRange(File& file, std::uint64_t from, std::uint64_t size, Md5Digest* digest) {
  Md5 md5;
  std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(size, 256 << 10)));
  for (std::uint64_t done = 0; done < size;) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size - done));
    std::size_t got = 0;
    if (ErrorCode e = file.ReadAt(from + done, buffer.data(), want, &got); e != err::kSuccess) {
      return e;
    }
    if (got == 0) return err::kReadFault;
    md5.Update(buffer.data(), got);
    done += got;
  }
  *digest = md5.Finish();
  return err::kSuccess;
}

namespace {

Status ReadU64(RecordCursor& c, std::uint64_t* value, const char* what) {
  std::uint8_t b[8];
  if (Status s = c.Read(b, sizeof b, what); !s) return s;
  *value = 0;
  for (int i = 7; i >= 0; --i) *value = (*value << 8) | b[i];
  return Status::Ok();
}

// The hunks of a version 1 record: counted first, the written lines kept whole.
Status ReadWholeHunks(RecordCursor& c, TextRestoreRecord* record) {
  std::uint32_t count = 0;
  if (Status s = c.ReadU32(&count, "text restore hunk count"); !s) return s;
  // Each hunk takes at least 16 bytes: a count the package cannot hold is refused before any
  // memory is set aside for it.
  if (static_cast<std::uint64_t>(count) * 16 > c.remaining()) {
    return Status::Corruption("a text restore record claims more hunks than the package holds");
  }
  record->hunks.reserve(count);
  std::uint64_t next_line = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    TextHunk h;
    if (Status s = c.ReadU32(&h.line, "text restore line"); !s) return s;
    if (Status s = c.ReadU32(&h.lines, "text restore line count"); !s) return s;
    if (h.line < next_line) return Status::Corruption("text restore hunks overlap or are out of order");
    next_line = static_cast<std::uint64_t>(h.line) + h.lines;
    std::uint32_t size = 0;
    if (Status s = c.ReadU32(&size, "text restore written size"); !s) return s;
    h.written_size = size;
    h.written_kept = true;
    h.written_at = c.position();
    if (Status s = c.Skip(size, "text restore written lines"); !s) return s;
    if (Status s = c.ReadU32(&size, "text restore original size"); !s) return s;
    h.before_size = size;
    h.before_at = c.position();
    if (Status s = c.Skip(size, "text restore original lines"); !s) return s;
    record->hunks.push_back(h);
  }
  return Status::Ok();
}

Status ReadDigestHunks(RecordCursor& c, TextRestoreRecord* record) {
  std::uint64_t next_line = 0;
  for (;;) {
    TextHunk h;
    if (Status s = c.ReadU32(&h.line, "text restore line"); !s) return s;
    if (h.line == TextRestoreFormat::kEndOfHunks) return Status::Ok();
    if (Status s = c.ReadU32(&h.lines, "text restore line count"); !s) return s;
    if (h.line < next_line) return Status::Corruption("text restore hunks overlap or are out of order");
    next_line = static_cast<std::uint64_t>(h.line) + h.lines;
    if (Status s = ReadU64(c, &h.written_size, "text restore written size"); !s) return s;
    if (Status s = c.Read(h.written_digest.data(), h.written_digest.size(),
                          "text restore written digest");
        !s) {
      return s;
    }
    if (Status s = ReadU64(c, &h.before_size, "text restore original size"); !s) return s;
    h.before_at = c.position();
    if (Status s = c.Skip(h.before_size, "text restore original lines"); !s) return s;
    record->hunks.push_back(h);
  }
}

}  // namespace

Status ReadTextRestore(RecordCursor& c, TextRestoreRecord* record) {
  std::uint32_t version = 0;
  if (Status s = c.ReadU32(&version, "text restore version"); !s) return s;
  if (version != TextRestoreFormat::kVersion && version != TextRestoreFormat::kVersionWhole) {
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
  record->hunks.clear();
  return version == TextRestoreFormat::kVersionWhole ? ReadWholeHunks(c, record)
                                                     : ReadDigestHunks(c, record);
}

}  // namespace quillon
