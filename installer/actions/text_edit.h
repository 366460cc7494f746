#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installer/package/reverse_record_writer.h"
#include "installer/package/text_restore_record.h"
#include "installer/platform/file_system.h"
#include "installer/util/code_page.h"
#include "installer/util/md5.h"

namespace quillon {

class TWMAction;

using PutText = std::function<void(std::string_view)>;

// A text file read line by line without holding it: the encoding (UTF-8 or UTF-16 by byte-order
// mark, else the code page), each line's bytes and break as stored. Lines are UTF-8 to the caller,
// whole for their start or piece by piece for all of them, so a line of any length costs only a
// piece of memory.
class TextSource {
 public:
  // False when the file does not exist, cannot be read or holds no lines (an empty file, or one
  // with only a byte-order mark).
  bool Open(FileSystem& fs, const std::string& path, const CodePage& code_page);
  void Close();

  // The next line; false after the last one or when reading failed (error()).
  bool Next(StreamSpan* line);
  // Whether the line Next gave last is the file's last.
  bool AtLastLine() const { return reader_->position() >= lines_end_; }
  ErrorCode error() const;

  // The text of about the first `bytes` bytes of `line` as stored, a little more where a
  // character would be cut in two; *whole says whether that is all of it.
  std::string Head(const StreamSpan& line, std::size_t bytes, bool* whole);
  // The line's text in pieces of whole characters.
  ErrorCode Pieces(const StreamSpan& line, const PutText& put);
  // Whether the line's text is `text`, converting only as much as can tell.
  bool Equals(const StreamSpan& line, const std::string& text);

  void AppendEncoded(std::string_view text, std::string* out) const;
  // The break the file mostly starts with, for inserted lines: its first line's, else CRLF.
  const std::string& DefaultEol() const { return default_eol_; }
  std::string EolOf(const StreamSpan& line) const;
  bool EndsWithLoneCr(const StreamSpan& line);
  bool IsLoneLf(const StreamSpan& line);

  File& file() { return *file_; }
  std::uint64_t size() const { return size_; }
  std::uint64_t lines_end() const { return lines_end_; }
  TextUnit unit() const { return unit_; }
  std::size_t bom_size() const { return bom_size_; }
  std::size_t width() const { return unit_ == TextUnit::kByte ? 1 : 2; }

 private:
  bool PassesThrough() const { return unit_ == TextUnit::kByte && (utf8_ || code_page_ == nullptr); }
  ErrorCode Read(std::uint64_t from, std::size_t size, std::string* out);
  std::size_t StoredPieceEnd(std::string_view raw, std::size_t from, std::size_t want) const;
  std::string Decode(std::string_view raw) const;
  unsigned UnitAt(std::string_view raw, std::size_t at) const;

  std::unique_ptr<File> file_;
  std::optional<LineReader> reader_;
  const CodePage* code_page_ = nullptr;
  TextUnit unit_ = TextUnit::kByte;
  bool utf8_ = false;
  std::size_t bom_size_ = 0;
  std::uint64_t size_ = 0;
  std::uint64_t lines_end_ = 0;  // the end of the whole units: an odd last byte follows the lines
  std::string default_eol_;
  std::optional<StreamSpan> first_;  // read by Open to learn the default break
  ErrorCode error_ = err::kSuccess;
};

// One pass of edits over a TextSource, line by line in order, written to a file beside the
// target that takes its place when the pass is done: the target is either edited whole or left
// as it was. Lines the pass does not change are copied as their bytes. When the run writes an
// uninstaller, the undo (text_restore_record.h) is written into it as the pass goes, and is
// complete before the file changes.
class TextEditPass {
 public:
  TextEditPass(TextSource& source, FileSystem& fs, std::string full_path);
  ~TextEditPass();
  TextEditPass(const TextEditPass&) = delete;
  TextEditPass& operator=(const TextEditPass&) = delete;

  // Keep the undo as an N`number` record of `action`'s for `path` in the target folder `folder`.
  void KeepUndo(TWMAction& action, std::uint32_t number, std::string path, std::string folder);

  // What becomes of the line the source gave last; Insert before one of them puts a line in front
  // of it, after one of them behind it.
  void Keep(const StreamSpan& line);
  void Set(const StreamSpan& line, const std::string& text);
  // The line's new text made piece by piece, for a text as long as the line itself.
  void SetFrom(const StreamSpan& line, const std::function<ErrorCode(const PutText&)>& make);
  void Delete(const StreamSpan& line);
  void Insert(const std::string& text);

  // Writes the edited file in place of the target; nothing when nothing changed.
  ErrorCode Finish();
  bool changed() const { return changed_; }
  // What the undo holds: its hunks and the bytes of the old lines in them.
  std::uint64_t undo_hunks() const { return undo_hunks_; }
  std::uint64_t undo_bytes() const { return undo_bytes_; }

 private:
  ErrorCode Write(std::string_view bytes, bool in_hunk);
  ErrorCode FlushKept(std::uint64_t to);
  void OpenHunk(std::uint64_t before_start);
  ErrorCode CloseHunk(std::uint64_t before_end);
  void DirtyLine(const std::string& eol);
  void AdoptLastKept(const std::string& eol);
  bool HunkEndsWithCr() const;
  void Fail(ErrorCode e) {
    if (error_ == err::kSuccess) error_ = e;
  }
  void CountBreaks(std::string_view bytes);

  TextSource& source_;
  FileSystem& fs_;
  std::string full_path_;
  std::string temp_path_;
  std::unique_ptr<File> temp_;
  std::vector<std::uint8_t> copy_buffer_;
  ErrorCode error_ = err::kSuccess;
  bool changed_ = false;

  // The undo.
  TWMAction* action_ = nullptr;
  std::uint32_t number_ = 0;
  std::string path_, folder_;
  std::optional<ReverseRecordWriter> record_;
  std::uint64_t undo_hunks_ = 0, undo_bytes_ = 0;

  std::uint64_t kept_from_ = 0;  // kept source bytes from here on are not written yet
  std::uint64_t position_ = 0;   // the end of the last source line dealt with
  std::uint64_t edited_lines_ = 0;  // lines of the edited file before what comes next
  std::optional<StreamSpan> last_kept_;  // the line before what comes next, when it was kept
  bool last_without_eol_ = false;  // the line before what comes next has no break
  std::string held_eol_;  // the break of the last changed line, written with what follows it

  bool in_hunk_ = false;
  std::uint32_t hunk_line_ = 0;
  std::uint64_t hunk_before_start_ = 0;
  std::uint64_t hunk_written_ = 0;
  std::uint64_t hunk_lines_ = 0;  // breaks seen in what the hunk wrote
  bool hunk_cr_pending_ = false;  // what the hunk wrote ends with a CR
  bool hunk_text_after_break_ = false;  // ...or with text after its last break
  std::string odd_unit_;  // the first byte of a UTF-16 unit the hunk wrote half of
  Md5 hunk_md5_;
};

// Puts `temp` in the place of `target`, keeping the target's attributes: the target is renamed
// aside first and comes back when the new file cannot take its place.
ErrorCode ReplaceFileWith(FileSystem& fs, const std::string& temp, const std::string& target);

}  // namespace quillon
