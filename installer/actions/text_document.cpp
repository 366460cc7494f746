#include "installer/actions/text_document.h"

#include <memory>

#include "installer/util/text.h"

namespace quillon {
namespace {

// Unit i of UTF-16 text in the given byte order.
char16_t Unit(const std::string& bytes, std::size_t i, bool big_endian) {
  const auto a = static_cast<std::uint8_t>(bytes[2 * i]);
  const auto b = static_cast<std::uint8_t>(bytes[2 * i + 1]);
  return static_cast<char16_t>(big_endian ? (a << 8) | b : (b << 8) | a);
}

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
  code_page_ = &code_page;
  std::unique_ptr<File> file;
  if (fs.Open(path, OpenMode::kRead, &file) != err::kSuccess) return false;
  std::uint64_t size = 0;
  if (file->Size(&size) != err::kSuccess || size > kMaxSize) return false;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t got = 0;
  if (file->Read(bytes.data(), bytes.size(), &got) != err::kSuccess) return false;
  bytes.resize(got);
  loaded_ = bytes;

  bom_.clear();
  encoding_ = Encoding::kCodePage;
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
    encoding_ = Encoding::kUtf8;
    bom_ = bytes.substr(0, 3);
  } else if (bytes.rfind("\xFF\xFE", 0) == 0) {
    encoding_ = Encoding::kUtf16Le;
    bom_ = bytes.substr(0, 2);
  } else if (bytes.rfind("\xFE\xFF", 0) == 0) {
    encoding_ = Encoding::kUtf16Be;
    bom_ = bytes.substr(0, 2);
  }
  const std::string body = bytes.substr(bom_.size());

  // Split into lines at CRLF, LF or a lone CR, in units of the encoding.
  const bool wide = encoding_ == Encoding::kUtf16Le || encoding_ == Encoding::kUtf16Be;
  const bool big_endian = encoding_ == Encoding::kUtf16Be;
  const std::size_t unit = wide ? 2 : 1;
  const std::size_t units = body.size() / unit;
  trailing_ = body.substr(units * unit);  // an odd last byte of UTF-16 text, kept as it is
  auto at = [&](std::size_t i) -> char16_t {
    return wide ? Unit(body, i, big_endian)
                : static_cast<char16_t>(static_cast<std::uint8_t>(body[i]));
  };
  std::size_t start = 0;
  bool eol_seen = false;
  auto add = [&](std::size_t end, std::size_t next, std::string eol) {
    TextLine line;
    line.raw = body.substr(start * unit, end * unit - start * unit);
    if (encoding_ == Encoding::kCodePage) {
      line.text = code_page.ToUtf8(line.raw);
    } else if (encoding_ == Encoding::kUtf8) {
      line.text = line.raw;
    } else {
      std::u16string text;
      for (std::size_t i = start; i < end; ++i) text += at(i);
      line.text = Utf16ToUtf8(text);
    }
    line.original = line.text;
    line.eol = eol;
    line.loaded = true;
    if (!eol.empty() && !eol_seen) {
      default_eol_ = eol;
      eol_seen = true;
    }
    lines_.push_back(std::move(line));
    start = next;
  };
  default_eol_ = "\r\n";
  for (std::size_t i = 0; i < units; ++i) {
    const char16_t c = at(i);
    if (c == u'\r' && i + 1 < units && at(i + 1) == u'\n') {
      add(i, i + 2, "\r\n");
      ++i;
    } else if (c == u'\n' || c == u'\r') {
      add(i, i + 1, c == u'\n' ? "\n" : "\r");
    }
  }
  if (start < units) add(units, units, "");
  return !lines_.empty();
}

std::string TextDocument::Encode(const std::string& text) const {
  switch (encoding_) {
    case Encoding::kCodePage:
      return code_page_ ? code_page_->FromUtf8(text) : text;
    case Encoding::kUtf8:
      return text;
    case Encoding::kUtf16Le:
      return Utf16Bytes(Utf8ToUtf16(text), false);
    case Encoding::kUtf16Be:
      return Utf16Bytes(Utf8ToUtf16(text), true);
  }
  return text;
}

ErrorCode TextDocument::Save(FileSystem& fs, const std::string& path) const {
  std::string bytes = bom_;
  for (const TextLine& line : lines_) {
    bytes += line.loaded && line.text == line.original ? line.raw : Encode(line.text);
    bytes += Encode(line.eol);
  }
  bytes += trailing_;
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

std::vector<std::string> TextDocument::Lines() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const TextLine& line : lines_) out.push_back(line.text);
  return out;
}

void TextDocument::Insert(std::size_t i, std::string text) {
  TextLine line;
  line.text = std::move(text);
  line.eol = default_eol_;
  if (i >= lines_.size()) {
    i = lines_.size();
    if (i > 0 && lines_.back().eol.empty()) {
      lines_.back().eol = default_eol_;
      line.eol.clear();
    }
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(i), std::move(line));
}

void TextDocument::Delete(std::size_t i) {
  if (i >= lines_.size()) return;
  if (i + 1 == lines_.size() && i > 0 && lines_[i].eol.empty()) lines_[i - 1].eol.clear();
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace quillon
