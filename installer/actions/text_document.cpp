#include "installer/actions/text_document.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "installer/platform/whole_file.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

void AppendUtf16Bytes(const std::u16string& text, bool big_endian, std::string* out) {
  for (char16_t c : text) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    *out += big_endian ? hi : lo;
    *out += big_endian ? lo : hi;
  }
}

// Conversions take text in pieces of about this size.
constexpr std::size_t kPiece = 64 << 10;

}  // namespace

// Where a piece of stored line bytes that starts at `from` and wants `want` bytes may end without
// cutting a character: UTF-8 before a byte that starts one; a code page after an ASCII byte (no
// double-byte page has its lead bytes there); UTF-16 on a unit boundary that is not inside a
// surrogate pair.
std::size_t TextDocument::StoredPieceEnd(std::string_view raw, std::size_t from,
                                         std::size_t want) const {
  if (unit_ == TextUnit::kByte && (utf8_ || code_page_ == nullptr)) {
    return Utf8PieceEnd(raw, from, want);
  }
  if (unit_ == TextUnit::kByte) {
    std::size_t end = from + std::min(want, raw.size() - from);
    while (end < raw.size() && static_cast<std::uint8_t>(raw[end - 1]) >= 0x80) ++end;
    return end;
  }
  std::size_t end = from + std::min(want + (want & 1), raw.size() - from);
  end -= (end - from) & 1;
  if (end + 2 <= raw.size() && end >= from + 2) {
    // A pair's high half keeps its low half.
    const std::size_t high_byte = unit_ == TextUnit::kUtf16Be ? 0 : 1;
    const auto last = static_cast<std::uint8_t>(raw[end - 2 + high_byte]);
    const auto next = static_cast<std::uint8_t>(raw[end + high_byte]);
    if (last >= 0xD8 && last <= 0xDB && next >= 0xDC && next <= 0xDF) end += 2;
  }
  if (end == from && from < raw.size()) end = raw.size();  // an odd last byte
  return end;
}

bool TextDocument::Load(FileSystem& fs, const std::string& path, const CodePage& code_page) {
  lines_.clear();
  owned_.clear();
  loaded_starts_.clear();
  loaded_.clear();
  last_converted_ = {};
  code_page_ = &code_page;
  if (!ReadWholeFile(fs, path, &loaded_)) return false;

  utf8_ = false;
  unit_ = TextUnit::kByte;
  bom_size_ = 0;
  if (loaded_.rfind("\xEF\xBB\xBF", 0) == 0) {
    utf8_ = true;
    bom_size_ = 3;
  } else if (loaded_.rfind("\xFF\xFE", 0) == 0) {
    unit_ = TextUnit::kUtf16Le;
    bom_size_ = 2;
  } else if (loaded_.rfind("\xFE\xFF", 0) == 0) {
    unit_ = TextUnit::kUtf16Be;
    bom_size_ = 2;
  }
  const std::size_t width = unit_ == TextUnit::kByte ? 1 : 2;
  const std::vector<LineSpan> spans = SplitTextLines(loaded_, unit_, bom_size_);
  first_line_span_ = bom_size_ > 0 ? 1 : 0;
  odd_tail_ = (loaded_.size() - bom_size_) % width != 0;
  const std::size_t line_spans_end = spans.size() - (odd_tail_ ? 1 : 0);
  loaded_starts_.reserve(spans.size() + 1);
  for (const LineSpan& span : spans) loaded_starts_.push_back(span.start);
  loaded_starts_.push_back(loaded_.size());

  default_eol_ = kCrLf;
  bool eol_seen = false;
  lines_.reserve(line_spans_end - first_line_span_);
  for (std::size_t k = first_line_span_; k < line_spans_end; ++k) {
    const LineSpan& span = spans[k];
    TextLine line;
    line.start = span.start;
    line.size = static_cast<std::uint32_t>(span.size - span.eol);
    line.origin = static_cast<std::uint32_t>(k - first_line_span_);
    if (span.eol == 2 * width) {
      line.eol = kCrLf;
    } else if (span.eol == width) {
      const char c = loaded_[span.start + line.size + (unit_ == TextUnit::kUtf16Be ? 1 : 0)];
      line.eol = c == '\n' ? kLf : kCr;
    }
    if (line.eol != kNone && !eol_seen) {
      default_eol_ = line.eol;
      eol_seen = true;
    }
    lines_.push_back(line);
  }
  return !lines_.empty();
}

void TextDocument::DecodePieces(std::string_view raw,
                                const std::function<void(std::string_view)>& put) const {
  if (unit_ == TextUnit::kByte && (utf8_ || code_page_ == nullptr)) {
    for (std::size_t at = 0; at < raw.size();) {
      const std::size_t end = Utf8PieceEnd(raw, at, kPiece);
      put(raw.substr(at, end - at));
      at = end;
    }
    return;
  }
  const bool be = unit_ == TextUnit::kUtf16Be;
  std::u16string text;
  for (std::size_t at = 0; at < raw.size();) {
    const std::size_t end = StoredPieceEnd(raw, at, kPiece);
    const std::string_view piece = raw.substr(at, end - at);
    at = end;
    if (unit_ == TextUnit::kByte) {
      put(code_page_->ToUtf8(piece));
      continue;
    }
    text.clear();
    for (std::size_t i = 0; i + 1 < piece.size(); i += 2) {
      const auto a = static_cast<std::uint8_t>(piece[i]);
      const auto b = static_cast<std::uint8_t>(piece[i + 1]);
      text += static_cast<char16_t>(be ? (a << 8) | b : (b << 8) | a);
    }
    put(Utf16ToUtf8(text));
  }
}

std::string TextDocument::Decode(std::string_view raw) const {
  if (unit_ == TextUnit::kByte && (utf8_ || code_page_ == nullptr)) return std::string(raw);
  std::string out;
  out.reserve(raw.size());
  DecodePieces(raw, [&out](std::string_view piece) { out += piece; });
  return out;
}

void TextDocument::LinePieces(std::size_t i,
                              const std::function<void(std::string_view)>& put) const {
  const TextLine& line = lines_[i];
  if (line.owned != kNew) {
    if (!owned_[line.owned].empty()) put(owned_[line.owned]);
    return;
  }
  DecodePieces(std::string_view(loaded_).substr(line.start, line.size), put);
}

std::string TextDocument::Encode(std::string_view text) const {
  std::string out;
  AppendEncoded(text, &out);
  return out;
}

void TextDocument::AppendEncoded(std::string_view text, std::string* out) const {
  if (unit_ == TextUnit::kByte && (utf8_ || code_page_ == nullptr)) {
    out->append(text);
    return;
  }
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = Utf8PieceEnd(text, at, kPiece);
    const std::string_view piece = text.substr(at, end - at);
    at = end;
    if (unit_ == TextUnit::kByte) {
      *out += code_page_->FromUtf8(piece);
    } else {
      AppendUtf16Bytes(Utf8ToUtf16(piece), unit_ == TextUnit::kUtf16Be, out);
    }
  }
}

std::string TextDocument::EolBytes(Eol eol) const {
  switch (eol) {
    case kCrLf: return Encode("\r\n");
    case kLf: return Encode("\n");
    case kCr: return Encode("\r");
    case kNone: break;
  }
  return "";
}

std::string TextDocument::Text(const TextLine& line) const {
  if (line.owned != kNew) return owned_[line.owned];
  return Decode(std::string_view(loaded_).substr(line.start, line.size));
}

std::string TextDocument::Line(std::size_t i) const {
  const TextLine& line = lines_[i];
  std::string text = Text(line);
  if (line.owned == kNew) {
    last_converted_ = {line.origin, text.size(), std::hash<std::string_view>{}(text)};
  }
  return text;
}

std::size_t TextDocument::StoredSize(std::size_t i) const {
  const TextLine& line = lines_[i];
  return line.owned != kNew ? Encode(owned_[line.owned]).size() : line.size;
}

std::string TextDocument::LineStart(std::size_t i, std::size_t bytes, bool* whole) const {
  const TextLine& line = lines_[i];
  if (line.owned != kNew) {
    const std::string& text = owned_[line.owned];
    const std::size_t end = Utf8PieceEnd(text, 0, bytes);
    *whole = end == text.size();
    return text.substr(0, end);
  }
  const std::string_view raw = std::string_view(loaded_).substr(line.start, line.size);
  const std::size_t end = StoredPieceEnd(raw, 0, bytes);
  *whole = end == raw.size();
  return Decode(raw.substr(0, end));
}

bool TextDocument::SameAsLoaded(const TextLine& line, const std::string& text) const {
  const std::string_view raw = std::string_view(loaded_).substr(line.start, line.size);
  // Each stored byte or UTF-16 unit gives at least half a byte and at most three of the text.
  if (text.size() < raw.size() / 2 || text.size() > 3 * raw.size()) return false;
  if (last_converted_.origin == line.origin &&
      (text.size() != last_converted_.size ||
       std::hash<std::string_view>{}(text) != last_converted_.hash)) {
    return false;
  }
  return text == Decode(raw);
}

std::vector<std::string> TextDocument::Lines() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const TextLine& line : lines_) out.push_back(Text(line));
  return out;
}

std::size_t TextDocument::LoadedSpanEnd(std::uint32_t origin) const {
  return loaded_starts_[origin + first_line_span_ + 1];
}

void TextDocument::Set(std::size_t i, std::string text) {
  TextLine& line = lines_[i];
  // Setting a loaded line back to its own text restores its own bytes, even those the code page
  // cannot say.
  if (line.origin != kNew && !line.eol_changed && SameAsLoaded(line, text)) {
    line.owned = kNew;
    line.dirty = false;
    return;
  }
  if (line.owned == kNew) {
    line.owned = static_cast<std::uint32_t>(owned_.size());
    owned_.push_back(std::move(text));
  } else {
    owned_[line.owned] = std::move(text);
  }
  line.dirty = true;
}

void TextDocument::Insert(std::size_t i, const std::string& text) {
  TextLine line;
  line.owned = static_cast<std::uint32_t>(owned_.size());
  owned_.push_back(text);
  line.eol = default_eol_;
  line.dirty = true;
  if (i >= lines_.size()) {
    i = lines_.size();
    if (i > 0 && lines_.back().eol == kNone) {
      lines_.back().eol = default_eol_;
      lines_.back().eol_changed = lines_.back().dirty = true;
      line.eol = kNone;
    }
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(i), line);
}

void TextDocument::Delete(std::size_t i) {
  if (i >= lines_.size()) return;
  if (i + 1 == lines_.size() && i > 0 && lines_[i].eol == kNone) {
    lines_[i - 1].eol = kNone;
    lines_[i - 1].eol_changed = lines_[i - 1].dirty = true;
  }
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
}

std::string TextDocument::Build(std::vector<std::size_t>* line_starts) const {
  std::string out;
  out.reserve(loaded_.size() + 64);
  out.append(loaded_, 0, bom_size_);
  if (line_starts) {
    line_starts->clear();
    line_starts->reserve(lines_.size() + 1);
  }
  for (const TextLine& line : lines_) {
    if (line_starts) line_starts->push_back(out.size());
    if (!line.dirty) {
      out.append(loaded_, line.start, LoadedSpanEnd(line.origin) - line.start);
      continue;
    }
    if (line.owned != kNew) {
      AppendEncoded(owned_[line.owned], &out);
    } else {
      out.append(loaded_, line.start, line.size);
    }
    out += EolBytes(line.eol);
  }
  if (line_starts) line_starts->push_back(out.size());
  if (odd_tail_) out.append(loaded_, loaded_starts_[loaded_starts_.size() - 2], std::string::npos);
  return out;
}

std::vector<TextDocument::Hunk> TextDocument::Hunks(
    const std::string& edited, const std::vector<std::size_t>& line_starts) const {
  // Lines known to be loaded lines left as they were, by where they lie in `edited`: a line of
  // `edited` that covers exactly such a range stands for that loaded line.
  struct Anchor {
    std::size_t start, size, loaded;
  };
  std::vector<Anchor> anchors;
  if (bom_size_ > 0) anchors.push_back({0, bom_size_, 0});
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const TextLine& line = lines_[i];
    if (line.dirty || line.origin == kNew) continue;
    anchors.push_back({line_starts[i], line_starts[i + 1] - line_starts[i],
                       line.origin + first_line_span_});
  }
  const std::size_t loaded_count = loaded_starts_.size() - 1;
  if (odd_tail_) {
    anchors.push_back({line_starts.back(), edited.size() - line_starts.back(), loaded_count - 1});
  }

  const std::vector<LineSpan> spans = SplitTextLines(edited, unit_, bom_size_);
  auto edited_start = [&](std::size_t n) { return n < spans.size() ? spans[n].start : edited.size(); };
  std::vector<Hunk> hunks;
  auto emit = [&](std::size_t n0, std::size_t n1, std::size_t j0, std::size_t j1) {
    Hunk h;
    h.line = static_cast<std::uint32_t>(n0);
    h.lines = static_cast<std::uint32_t>(n1 - n0);
    h.written_start = edited_start(n0);
    h.written_size = edited_start(n1) - h.written_start;
    h.before_start = loaded_starts_[j0];
    h.before_size = loaded_starts_[j1] - h.before_start;
    hunks.push_back(h);
  };
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t a = 0, j = 0, pending = kNone;
  for (std::size_t n = 0; n < spans.size(); ++n) {
    while (a < anchors.size() && anchors[a].start < spans[n].start) ++a;
    const bool anchored = a < anchors.size() && anchors[a].start == spans[n].start &&
                          anchors[a].size == spans[n].size && anchors[a].loaded >= j;
    if (!anchored) {
      if (pending == kNone) pending = n;
      continue;
    }
    if (pending != kNone || anchors[a].loaded > j) emit(pending == kNone ? n : pending, n, j, anchors[a].loaded);
    pending = kNone;
    j = anchors[a].loaded + 1;
  }
  if (pending != kNone || j < loaded_count) {
    emit(pending == kNone ? spans.size() : pending, spans.size(), j, loaded_count);
  }
  return hunks;
}

ErrorCode TextDocument::Write(FileSystem& fs, const std::string& path, const std::string& bytes) const {
  // A read-only file is written and stays read-only: the player's permissions are not ours.
  const KeepAttributes keep(fs, path);
  std::unique_ptr<File> file;
  if (ErrorCode e = fs.Open(path, OpenMode::kCreate, &file); e != err::kSuccess) return e;
  ErrorCode e = file->Write(bytes.data(), bytes.size());
  if (e == err::kSuccess) e = file->Flush();
  if (e != err::kSuccess) {
    // Opening emptied the file: put the loaded bytes back rather than leave it cut short. They
    // fit where they came from, so this works even when the disk is full.
    file.reset();
    if (fs.Open(path, OpenMode::kCreate, &file) == err::kSuccess &&
        file->Write(loaded_.data(), loaded_.size()) == err::kSuccess) {
      file->Flush();
    }
  }
  return e;
}

}  // namespace quillon
