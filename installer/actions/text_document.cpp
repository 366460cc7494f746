#include "installer/actions/text_document.h"

#include <memory>

#include "installer/util/text.h"

namespace quillon {
namespace {

std::string Utf16Bytes(const std::u16string& text, bool big_endian) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char16_t c : text) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += big_endian ? hi : lo;
    out += big_endian ? lo : hi;
  }
  return out;
}

}  // namespace

bool TextDocument::Load(FileSystem& fs, const std::string& path, const CodePage& code_page) {
  lines_.clear();
  owned_.clear();
  loaded_starts_.clear();
  loaded_.clear();
  code_page_ = &code_page;
  std::unique_ptr<File> file;
  if (fs.Open(path, OpenMode::kRead, &file) != err::kSuccess) return false;
  std::uint64_t size = 0;
  if (file->Size(&size) != err::kSuccess || size > kMaxSize) return false;
  loaded_.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  if (file->Read(loaded_.data(), loaded_.size(), &got) != err::kSuccess) return false;
  loaded_.resize(got);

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

std::string TextDocument::Decode(std::string_view raw) const {
  if (unit_ == TextUnit::kByte) {
    return utf8_ || code_page_ == nullptr ? std::string(raw) : code_page_->ToUtf8(std::string(raw));
  }
  std::u16string text;
  text.reserve(raw.size() / 2);
  const bool be = unit_ == TextUnit::kUtf16Be;
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
    const auto a = static_cast<std::uint8_t>(raw[i]), b = static_cast<std::uint8_t>(raw[i + 1]);
    text += static_cast<char16_t>(be ? (a << 8) | b : (b << 8) | a);
  }
  return Utf16ToUtf8(text);
}

std::string TextDocument::Encode(const std::string& text) const {
  switch (unit_) {
    case TextUnit::kByte:
      return utf8_ || code_page_ == nullptr ? text : code_page_->FromUtf8(text);
    case TextUnit::kUtf16Le:
      return Utf16Bytes(Utf8ToUtf16(text), false);
    case TextUnit::kUtf16Be:
      return Utf16Bytes(Utf8ToUtf16(text), true);
  }
  return text;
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

std::string TextDocument::Line(std::size_t i) const { return Text(lines_[i]); }

std::vector<std::string> TextDocument::Lines() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const TextLine& line : lines_) out.push_back(Text(line));
  return out;
}

std::size_t TextDocument::LoadedSpanEnd(std::uint32_t origin) const {
  return loaded_starts_[origin + first_line_span_ + 1];
}

void TextDocument::Set(std::size_t i, const std::string& text) {
  TextLine& line = lines_[i];
  // Setting a loaded line back to its own text restores its own bytes, even those the code page
  // cannot say.
  if (line.origin != kNew && !line.eol_changed &&
      text == Decode(std::string_view(loaded_).substr(line.start, line.size))) {
    line.owned = kNew;
    line.dirty = false;
    return;
  }
  if (line.owned == kNew) {
    line.owned = static_cast<std::uint32_t>(owned_.size());
    owned_.push_back(text);
  } else {
    owned_[line.owned] = text;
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
      out += Encode(owned_[line.owned]);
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
