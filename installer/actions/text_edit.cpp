/*
 * Opens a text file, finds its encoding from a byte-order mark (else a code page), and streams its
 * lines through a LineReader while converting stored bytes to and from UTF-8. TextEditPass takes
 * those lines in the order Next gives them, one call per line (Keep, Set, SetFrom or Delete), with
 * Insert between them, then Finish. Kept lines are not copied at once: FlushKept copies the
 * pending source range into a temporary file when a hunk of changed lines begins or the pass ends.
 * CloseHunk writes each hunk into the undo record: the new line number, line count, written size,
 * MD5 and the old bytes. Finish commits that record before ReplaceFileWith swaps the temporary
 * file in, and every error is kept by Fail so later steps do nothing.
 */
#include "installer/actions/text_edit.h"

#include <algorithm>

#include "installer/package/action.h"
#include "installer/util/bytes.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

// Conversions and copies take text in pieces of about this size.
constexpr std::size_t kPiece = 64 << 10;

// Writes each unit as two bytes, high byte first only when big_endian; 'A' (0x0041) becomes 00 41
// big-endian and 41 00 little-endian.
void AppendUtf16Bytes(std::u16string_view text, bool big_endian, std::string* out) {
  for (char16_t c : text) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    *out += big_endian ? hi : lo;
    *out += big_endian ? lo : hi;
  }
}

}  // namespace

// Close first, so a reopened source starts with no encoding, mark or error left from the previous
// file.
bool TextSource::Open(FileSystem& fs, const std::string& path, const CodePage& code_page) {
  Close();
  code_page_ = &code_page;
  if (fs.Open(path, OpenMode::kRead, &file_) != err::kSuccess) return false;
  if (file_->Size(&size_) != err::kSuccess) return false;
  char head[3] = {};
  std::size_t got = 0;
  // Fewer than three bytes may come back for a short file; start holds only what was read, so a
  // shorter view simply fails the mark compares.
  if (file_->ReadAt(0, head, sizeof head, &got) != err::kSuccess) return false;
  const std::string_view start(head, got);
  if (start.substr(0, 3) == "\xEF\xBB\xBF") {
    utf8_ = true;
    bom_size_ = 3;
  } else if (start.substr(0, 2) == "\xFF\xFE") {
    unit_ = TextUnit::kUtf16Le;
    bom_size_ = 2;
  } else if (start.substr(0, 2) == "\xFE\xFF") {
    unit_ = TextUnit::kUtf16Be;
    bom_size_ = 2;
  }
  // The lines end on a whole unit; for UTF-16 with size 11 and a 2-byte mark, (11 - 2) / 2 * 2 =
  // 8, so lines_end_ is 10 and byte 11 lies outside the lines but is still copied by Finish.
  lines_end_ = bom_size_ + (size_ - std::min<std::uint64_t>(bom_size_, size_)) / width() * width();
  // An empty file, a mark alone, or a mark plus one odd byte leaves no lines.
  if (lines_end_ <= bom_size_) return false;
  reader_.emplace(*file_, unit_, bom_size_, lines_end_);
  StreamSpan first;
  // The first line is read now to learn the file's break, and kept in first_ so Next hands it out
  // again.
  if (!reader_->Next(&first)) return false;
  first_ = first;
  default_eol_.clear();
  if (first.eol > 0) {
    default_eol_ = EolOf(first);
  } else {
    AppendEncoded("\r\n", &default_eol_);
  }
  return error_ == err::kSuccess;
}

void TextSource::Close() {
  first_.reset();
  reader_.reset();
  file_.reset();
  utf8_ = false;
  unit_ = TextUnit::kByte;
  bom_size_ = 0;
  size_ = lines_end_ = 0;
  error_ = err::kSuccess;
}

// Replays the line Open already took from the reader, so the caller sees each line once and in
// order.
bool TextSource::Next(StreamSpan* line) {
  if (first_) {
    *line = *first_;
    first_.reset();
    return true;
  }
  return reader_ && reader_->Next(line);
}

// A failure of this source's own reads wins over one the reader recorded.
ErrorCode TextSource::error() const {
  if (error_ != err::kSuccess) return error_;
  return reader_ ? reader_->error() : err::kSuccess;
}

ErrorCode TextSource::Read(std::uint64_t from, std::size_t size, std::string* out) {
  out->clear();
  if (reader_) {
    // The reader's buffer is used when it still holds the whole range (a non-null view); otherwise
    // the file is read directly.
    const std::string_view held = reader_->Buffered(from, size);
    if (held.data() != nullptr) {
      out->assign(held);
      return err::kSuccess;
    }
  }
  out->resize(size);
  std::size_t done = 0;
  // ReadAt may return fewer bytes than asked, so the read is repeated until the range is full.
  while (done < size) {
    std::size_t got = 0;
    if (ErrorCode e = file_->ReadAt(from + done, out->data() + done, size - done, &got);
        e != err::kSuccess) {
      error_ = e;
      return e;
    }
    if (got == 0) {
      error_ = err::kReadFault;  // the file got shorter while it was read
      return error_;
    }
    done += got;
  }
  return err::kSuccess;
}

// For UTF-16 the caller must make sure at + 1 is inside raw; little-endian units take their second
// byte as the high one.
unsigned TextSource::UnitAt(std::string_view raw, std::size_t at) const {
  const auto a = static_cast<unsigned char>(raw[at]);
  if (unit_ == TextUnit::kByte) return a;
  const auto b = static_cast<unsigned char>(raw[at + 1]);
  return unit_ == TextUnit::kUtf16Be ? (a << 8) | b : (b << 8) | a;
}

// Where a piece of stored line bytes that starts at `from` and wants `want` bytes may end without
// cutting a character: UTF-8 before a byte that starts one; a code page after an ASCII byte (no
// double-byte page has its lead bytes there); UTF-16 on a unit boundary that is not inside a
// surrogate pair. Only what `raw` holds is looked at.
std::size_t TextSource::StoredPieceEnd(std::string_view raw, std::size_t from,
                                       std::size_t want) const {
  if (PassesThrough()) return Utf8PieceEnd(raw, from, want);
  if (unit_ == TextUnit::kByte) {
    // Code page: the end moves forward past every byte at or above 0x80, so a piece never ends
    // after a possible lead byte; for "ab\xC4\xF0x" with want 3 the end goes 3, 4, 5.
    std::size_t end = from + std::min(want, raw.size() - from);
    while (end < raw.size() && static_cast<std::uint8_t>(raw[end - 1]) >= 0x80) ++end;
    return end;
  }
  // UTF-16: want is rounded up to even and the span trimmed to whole units; want 5 gives 6 bytes,
  // or 4 when only 5 remain.
  std::size_t end = from + std::min(want + (want & 1), raw.size() - from);
  end -= (end - from) & 1;
  // A kept last unit whose high byte is D8 to DB, followed by a unit starting DC to DF, is a
  // surrogate pair and the low half is taken too.
  if (end + 2 <= raw.size() && end >= from + 2) {
    // A pair's high half keeps its low half.
    const std::size_t high_byte = unit_ == TextUnit::kUtf16Be ? 0 : 1;
    const auto last = static_cast<std::uint8_t>(raw[end - 2 + high_byte]);
    const auto next = static_cast<std::uint8_t>(raw[end + high_byte]);
    if (last >= 0xD8 && last <= 0xDB && next >= 0xDC && next <= 0xDF) end += 2;
  }
  // When not even one unit fits, the rest of raw is taken, so callers always move forward.
  if (end == from && from < raw.size()) end = raw.size();
  return end;
}

std::string TextSource::Decode(std::string_view raw) const {
  if (PassesThrough()) return std::string(raw);
  if (unit_ == TextUnit::kByte) return code_page_->ToUtf8(raw);
  const bool be = unit_ == TextUnit::kUtf16Be;
  std::u16string text;
  text.reserve(raw.size() / 2);
  // An odd trailing byte is dropped by the loop bound.
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
    const auto a = static_cast<std::uint8_t>(raw[i]);
    const auto b = static_cast<std::uint8_t>(raw[i + 1]);
    text += static_cast<char16_t>(be ? (a << 8) | b : (b << 8) | a);
  }
  return Utf16ToUtf8(text);
}

std::string TextSource::Head(const StreamSpan& line, std::size_t bytes, bool* whole) {
  const std::uint64_t text = line.text_size();
  // A little more than asked, so a character cut at the end can be made whole.
  const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(text, bytes + 16));
  std::string raw;
  if (Read(line.start, take, &raw) != err::kSuccess) {
    *whole = true;
    return "";
  }
  // The end never passes what was read; whole is true only when it reaches the text's size, e.g. a
  // 100-byte line asked for 10 reads 26 and is not whole.
  const std::size_t end = take == text ? StoredPieceEnd(raw, 0, bytes)
                                       : std::min(StoredPieceEnd(raw, 0, bytes), take);
  *whole = end == text;
  raw.resize(end);
  return Decode(raw);
}

// Each round reads up to kPiece + 16 bytes so StoredPieceEnd can finish a character past kPiece;
// at advances by the stored bytes used, so the next piece starts on a character boundary.
ErrorCode TextSource::Pieces(const StreamSpan& line, const PutText& put) {
  const std::uint64_t end = line.start + line.text_size();
  std::string raw;
  for (std::uint64_t at = line.start; at < end;) {
    const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(end - at, kPiece + 16));
    if (ErrorCode e = Read(at, take, &raw); e != err::kSuccess) return e;
    std::size_t piece = StoredPieceEnd(raw, 0, kPiece);
    // A piece of zero bytes would never advance, so the whole read is used instead.
    if (piece == 0) piece = take;
    raw.resize(piece);
    put(Decode(raw));
    at += piece;
  }
  return err::kSuccess;
}

bool TextSource::Equals(const StreamSpan& line, const std::string& text) {
  const std::uint64_t raw = line.text_size();
  // Each stored byte or UTF-16 unit gives at least half a byte and at most three of the text.
  if (text.size() < raw / 2 || text.size() > 3 * raw) return false;
  // Only when the sizes can match is the whole line read and decoded for the compare.
  std::string bytes;
  if (Read(line.start, static_cast<std::size_t>(raw), &bytes) != err::kSuccess) return false;
  return Decode(bytes) == text;
}

void TextSource::AppendEncoded(std::string_view text, std::string* out) const {
  if (PassesThrough()) {
    out->append(text);
    return;
  }
  // Text is converted in pieces of about kPiece bytes that end at character starts, so each
  // conversion sees only whole characters.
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

std::string TextSource::EolOf(const StreamSpan& line) const {
  std::string eol;
  if (line.eol == 0) return eol;
  // The break is CR, LF or CRLF in the file's units.
  const std::size_t w = unit_ == TextUnit::kByte ? 1 : 2;
  std::string bytes(line.eol, '\0');
  std::size_t got = 0;
  // The break is read as stored, just after the text, so kept and held breaks are the file's own
  // bytes.
  if (file_->ReadAt(line.start + line.text_size(), bytes.data(), bytes.size(), &got) ==
          err::kSuccess &&
      got == bytes.size()) {
    return bytes;
  }
  // When that read fails or is short, a break two units long becomes CRLF and any other becomes
  // LF, in the file's encoding.
  AppendEncoded(line.eol == 2 * w ? "\r\n" : "\n", &eol);
  return eol;
}

bool TextSource::EndsWithLoneCr(const StreamSpan& line) {
  // Only a one-unit break can be a lone CR.
  if (line.eol != width()) return false;
  const std::string eol = EolOf(line);
  return UnitAt(eol, 0) == '\r';
}

bool TextSource::IsLoneLf(const StreamSpan& line) {
  // A line with no text and a one-unit LF break, which follows a CR in the file.
  if (line.text_size() != 0 || line.eol != width()) return false;
  const std::string eol = EolOf(line);
  return UnitAt(eol, 0) == '\n';
}

// position_ starts after the mark, so an Insert before any line goes behind it.
TextEditPass::TextEditPass(TextSource& source, FileSystem& fs, std::string full_path)
    : source_(source),
      fs_(fs),
      full_path_(std::move(full_path)),
      temp_path_(full_path_ + ".quillon-edit"),
      position_(source.bom_size()) {
  // A byte-order mark counts as a line of its own in the undo's numbering.
  edited_lines_ = source.bom_size() > 0 ? 1 : 0;
}

// A pass dropped before Finish completed removes its temporary file; the target was never touched.
TextEditPass::~TextEditPass() {
  if (temp_) {
    temp_.reset();
    fs_.DeleteFile(temp_path_);
  }
}

// Without this call action_ stays null and CloseHunk records no undo.
void TextEditPass::KeepUndo(TWMAction& action, std::uint32_t number, std::string path,
                            std::string folder) {
  action_ = &action;
  number_ = number;
  path_ = std::move(path);
  folder_ = std::move(folder);
}

ErrorCode TextEditPass::Write(std::string_view bytes, bool in_hunk) {
  if (error_ != err::kSuccess) return error_;
  // The temporary file is created by the first write, which comes only once a hunk starts, so a
  // pass that changes nothing creates no file.
  if (!temp_) {
    if (ErrorCode e = fs_.Open(temp_path_, OpenMode::kCreate, &temp_); e != err::kSuccess) {
      temp_.reset();
      Fail(e);
      return e;
    }
  }
  // Hunk bytes, even empty ones, feed the hunk's MD5, size and line count that CloseHunk records.
  if (in_hunk) {
    hunk_md5_.Update(bytes.data(), bytes.size());
    hunk_written_ += bytes.size();
    CountBreaks(bytes);
  }
  if (bytes.empty()) return err::kSuccess;
  if (ErrorCode e = temp_->Write(bytes.data(), bytes.size()); e != err::kSuccess) Fail(e);
  return error_;
}

// Counts the breaks in what a hunk writes the way SplitTextLines divides lines.
void TextEditPass::CountBreaks(std::string_view bytes) {
  // A CR counts a line at once and an LF right after it does not, so CRLF is one break; "ab\r"
  // then "\ncd" counts 1 break plus text after it, 2 lines in CloseHunk.
  const bool wide = source_.unit() != TextUnit::kByte;
  const bool be = source_.unit() == TextUnit::kUtf16Be;
  std::size_t i = 0;
  auto unit = [&](unsigned c) {
    if (c == '\r') {
      ++hunk_lines_;
      hunk_cr_pending_ = true;
      hunk_text_after_break_ = false;
      return;
    }
    if (c == '\n') {
      if (!hunk_cr_pending_) ++hunk_lines_;
      hunk_cr_pending_ = false;
      hunk_text_after_break_ = false;
      return;
    }
    hunk_cr_pending_ = false;
    hunk_text_after_break_ = true;
  };
  if (!wide) {
    for (char c : bytes) unit(static_cast<unsigned char>(c));
    return;
  }
  // A UTF-16 unit split across two writes is joined from the byte kept in odd_unit_.
  if (!odd_unit_.empty() && !bytes.empty()) {
    const auto a = static_cast<unsigned char>(odd_unit_[0]);
    const auto b = static_cast<unsigned char>(bytes[0]);
    unit(be ? (a << 8) | b : (b << 8) | a);
    odd_unit_.clear();
    i = 1;
  }
  for (; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    unit(be ? (a << 8) | b : (b << 8) | a);
  }
  if (i < bytes.size()) odd_unit_.assign(1, bytes[i]);
}

ErrorCode TextEditPass::FlushKept(std::uint64_t to) {
  // The kept range runs from kept_from_ to `to`; an empty range and a failed pass do nothing.
  if (error_ != err::kSuccess || to <= kept_from_) return error_;
  // An empty write makes sure the temporary file is open before copying into it.
  if (Write({}, false) != err::kSuccess) return error_;
  File& in = source_.file();
  if (ErrorCode e = in.Seek(kept_from_); e != err::kSuccess) {
    Fail(e);
    return e;
  }
  while (kept_from_ < to) {
    // Copies go in steps of at most 1 GiB so each size fits a size_t; a short copy fails the pass.
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(to - kept_from_, 1u << 30));
    const CopyResult r = in.CopyTo(*temp_, size, copy_buffer_);
    if (!r.ok() || r.copied != size) {
      Fail(r.write != err::kSuccess ? r.write : r.read != err::kSuccess ? r.read : err::kReadFault);
      return error_;
    }
    kept_from_ += size;
  }
  return err::kSuccess;
}

void TextEditPass::OpenHunk(std::uint64_t before_start) {
  in_hunk_ = true;
  changed_ = true;
  hunk_line_ = static_cast<std::uint32_t>(edited_lines_);
  hunk_before_start_ = before_start;
  hunk_written_ = hunk_lines_ = 0;
  hunk_cr_pending_ = hunk_text_after_break_ = false;
  odd_unit_.clear();
  hunk_md5_ = Md5();
  held_eol_.clear();
  // A kept line that ends with a lone CR would make one line with a changed one that starts with
  // LF: it goes with the hunk, so the undo finds the lines as the edited file divides them.
  if (last_kept_ && source_.EndsWithLoneCr(*last_kept_)) AdoptLastKept(source_.EolOf(*last_kept_));
}

// The kept line in front of a hunk that has written nothing yet becomes the hunk's first line,
// with `eol` as its break.
void TextEditPass::AdoptLastKept(const std::string& eol) {
  // Keep counted this line already, so the hunk's line and the edited count step back one.
  const StreamSpan kept = *last_kept_;
  last_kept_.reset();
  hunk_line_ -= 1;
  edited_lines_ -= 1;
  hunk_before_start_ = kept.start;
  // The pending copy now stops at the kept line's start, and its bytes are written as the hunk's
  // own.
  DirtyLine(eol);
  std::string raw;
  const std::uint64_t end = kept.start + kept.text_size();
  for (std::uint64_t at = kept.start; at < end && error_ == err::kSuccess;) {
    const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(end - at, kPiece));
    raw.resize(take);
    std::size_t got = 0;
    // The line is read straight from the file in pieces of kPiece; a short read fails the pass.
    if (ErrorCode e = source_.file().ReadAt(at, raw.data(), take, &got);
        e != err::kSuccess || got != take) {
      Fail(e != err::kSuccess ? e : err::kReadFault);
      break;
    }
    Write(raw, true);
    at += take;
  }
}

// Starts a changed line of the hunk: the kept bytes before the hunk and the previous changed
// line's break are written first; `eol` is held back for this line.
void TextEditPass::DirtyLine(const std::string& eol) {
  // Kept bytes go first so the temporary file keeps the source's order.
  FlushKept(hunk_before_start_);
  Write(held_eol_, true);
  held_eol_ = eol;
}

bool TextEditPass::HunkEndsWithCr() const {
  // A held break is what the hunk will end with; with none, the bytes already written decide.
  if (held_eol_.empty()) return hunk_cr_pending_;
  if (held_eol_.size() != source_.width()) return false;
  // A held CR is one unit; big-endian UTF-16 puts its low byte, the CR, second.
  return held_eol_[source_.unit() == TextUnit::kUtf16Be ? 1 : 0] == '\r';
}

ErrorCode TextEditPass::CloseHunk(std::uint64_t before_end) {
  // The held break is written before the count is read, so it is counted with the hunk.
  FlushKept(hunk_before_start_);
  Write(held_eol_, true);
  held_eol_.clear();
  in_hunk_ = false;
  // Breaks plus a last line without one: "x\r\ny" is 2 lines.
  const std::uint64_t lines = hunk_lines_ + (hunk_text_after_break_ ? 1 : 0);
  const std::uint64_t before_size = before_end - hunk_before_start_;
  edited_lines_ += lines;
  // The old bytes of the hunk's lines are skipped when kept bytes are copied; max keeps kept_from_
  // from moving back.
  kept_from_ = std::max(kept_from_, before_end);
  ++undo_hunks_;
  undo_bytes_ += before_size;
  if (error_ != err::kSuccess || action_ == nullptr) return error_;
  // The record's head (version, path, folder, unit, mark size) is written once, before the pass's
  // first hunk.
  if (!record_) {
    record_.emplace(*action_->rActionManager());
    ByteWriter head;
    head.U32(TextRestoreFormat::kVersion);
    head.U32(static_cast<std::uint32_t>(path_.size()));
    head.Text(path_);
    head.U32(static_cast<std::uint32_t>(folder_.size()));
    head.Text(folder_);
    head.U8(static_cast<std::uint8_t>(source_.unit()));
    head.U8(static_cast<std::uint8_t>(source_.bom_size()));
    record_->Begin(number_, TextRestoreFormat::kMarker);
    record_->Append(head.bytes().data(), head.bytes().size());
  }
  std::uint8_t sizes[8];
  // Each hunk stores its line, line count, written size, MD5, old size, then the old bytes.
  record_->AppendU32(hunk_line_);
  record_->AppendU32(static_cast<std::uint32_t>(lines));
  StoreU64(sizes, hunk_written_);
  record_->Append(sizes, sizeof sizes);
  const Md5Digest digest = hunk_md5_.Finish();
  record_->Append(digest.data(), digest.size());
  StoreU64(sizes, before_size);
  ErrorCode e = record_->Append(sizes, sizeof sizes);
  // AppendFrom is given the source positioned at the hunk's old bytes, copied in steps of at most
  // 1 GiB.
  if (e == err::kSuccess) e = source_.file().Seek(hunk_before_start_);
  for (std::uint64_t left = before_size; e == err::kSuccess && left > 0;) {
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(left, 1u << 30));
    const CopyResult r = record_->AppendFrom(source_.file(), size, copy_buffer_);
    if (!r.ok() || r.copied != size) {
      e = r.write != err::kSuccess ? r.write : r.read != err::kSuccess ? r.read : err::kReadFault;
    }
    left -= size;
  }
  if (e != err::kSuccess) Fail(e);
  return error_;
}

void TextEditPass::Keep(const StreamSpan& line) {
  position_ = line.end();
  if (in_hunk_) {
    // The LF that ends a CRLF split by a changed line is written with the hunk, keeping one break
    // in the undo's numbering.
    if (HunkEndsWithCr() && source_.IsLoneLf(line)) {
      // A lone LF after the CR the hunk ends with stays with the hunk (see OpenHunk).
      DirtyLine(source_.EolOf(line));
      last_without_eol_ = false;
      return;
    }
    // The hunk's old bytes end where this kept line starts.
    CloseHunk(line.start);
  }
  edited_lines_ += 1;
  last_kept_ = line;
  last_without_eol_ = line.eol == 0;
}

void TextEditPass::Set(const StreamSpan& line, const std::string& text) {
  // A line set back to its own text keeps its own bytes, even those the code page cannot say.
  if (source_.Equals(line, text)) {
    Keep(line);
    return;
  }
  // The whole new text goes to the writer as one piece.
  SetFrom(line, [&text](const PutText& put) {
    put(text);
    return err::kSuccess;
  });
}

void TextEditPass::SetFrom(const StreamSpan& line,
                           const std::function<ErrorCode(const PutText&)>& make) {
  position_ = line.end();
  if (!in_hunk_) OpenHunk(line.start);
  // The line keeps its own break; only its text is replaced.
  DirtyLine(source_.EolOf(line));
  std::string bytes;
  const ErrorCode e = make([&](std::string_view text) {
    bytes.clear();
    source_.AppendEncoded(text, &bytes);
    Write(bytes, true);
  });
  // A failing make fails the pass, so Finish will not replace the target.
  if (e != err::kSuccess) Fail(e);
  // The line before what comes next is now a changed one.
  last_kept_.reset();
  last_without_eol_ = line.eol == 0;
}

void TextEditPass::Delete(const StreamSpan& line) {
  position_ = line.end();
  if (!in_hunk_) OpenHunk(line.start);
  // Nothing is written for the line; its old bytes fall in the hunk's range. Only a last line with
  // no break needs more.
  if (line.end() != source_.lines_end() || line.eol != 0) return;
  // The file's end stays as it was: without a break after what is now the last line.
  if (hunk_written_ > 0 || !held_eol_.empty()) {
    held_eol_.clear();
    last_without_eol_ = true;
  } else if (last_kept_) {
    AdoptLastKept("");
    last_without_eol_ = true;
  }
}

void TextEditPass::Insert(const std::string& text) {
  // position_ is the end of the last line dealt with; Insert leaves it there, so several inserts
  // keep their order.
  const bool at_end = position_ >= source_.lines_end();
  if (!in_hunk_) OpenHunk(position_);
  std::string bytes;
  source_.AppendEncoded(text, &bytes);
  if (at_end && last_without_eol_) {
    // Appended after a last line without a break: that line gets the file's break and the new
    // one becomes the last without one.
    if (hunk_written_ == 0 && held_eol_.empty() && last_kept_) {
      AdoptLastKept(source_.DefaultEol());
    } else {
      held_eol_ = source_.DefaultEol();
    }
    DirtyLine("");
    Write(bytes, true);
    last_without_eol_ = true;
  } else {
    DirtyLine(source_.DefaultEol());
    Write(bytes, true);
    last_without_eol_ = false;
  }
  last_kept_.reset();
}

ErrorCode TextEditPass::Finish() {
  // A failed read of the source stops the target from being replaced.
  if (error_ == err::kSuccess && source_.error() != err::kSuccess) Fail(source_.error());
  if (in_hunk_) CloseHunk(position_);
  if (error_ == err::kSuccess && changed_) {
    // The rest of the source is copied, up to its full size, including an odd byte after the
    // lines.
    FlushKept(source_.size());
    if (error_ == err::kSuccess) {
      if (ErrorCode e = temp_->Flush(); e != err::kSuccess) Fail(e);
    }
    // The undo is committed before the target changes.
    if (error_ == err::kSuccess && record_) {
      record_->AppendU32(TextRestoreFormat::kEndOfHunks);
      if (ErrorCode e = record_->Commit(); e != err::kSuccess) Fail(e);
    }
    if (error_ == err::kSuccess) {
      temp_.reset();
      // The source is closed so its file is free before the renames.
      source_.Close();
      if (ErrorCode e = ReplaceFileWith(fs_, temp_path_, full_path_); e != err::kSuccess) Fail(e);
    }
  }
  record_.reset();
  // A temporary file still open here means the pass failed; it is removed.
  if (temp_) {
    temp_.reset();
    fs_.DeleteFile(temp_path_);
  }
  return error_;
}

ErrorCode ReplaceFileWith(FileSystem& fs, const std::string& temp, const std::string& target) {
  std::uint32_t attributes = 0;
  // Attributes that cannot be read count as none, and a directory bit is never set on the new
  // file.
  if (fs.GetAttributes(target, &attributes) != err::kSuccess) attributes = 0;
  attributes &= ~attr::kDirectory;
  std::string aside = target + ".quillon-old";
  // The aside name is .quillon-old, else .quillon-old-2, -3 and so on, until one is free.
  for (int n = 2; fs.FileExists(aside); ++n) aside = target + ".quillon-old-" + std::to_string(n);
  // When the target cannot be moved aside it stays as it was and the temporary file is dropped.
  if (ErrorCode e = fs.Rename(target, aside); e != err::kSuccess) {
    fs.DeleteFile(temp);
    return e;
  }
  if (ErrorCode e = fs.Rename(temp, target); e != err::kSuccess) {
    // When the new file cannot take the target's place, the old one is moved back.
    fs.Rename(aside, target);
    fs.DeleteFile(temp);
    return e;
  }
  // The player's attributes (read-only among them) are not ours to change.
  if (attributes != 0 && attributes != attr::kNormal) fs.SetAttributes(target, attributes);
  // A read-only copy aside is made normal before it is deleted.
  if (attributes & attr::kReadOnly) fs.SetAttributes(aside, attr::kNormal);
  fs.DeleteFile(aside);
  return err::kSuccess;
}

}  // namespace quillon
