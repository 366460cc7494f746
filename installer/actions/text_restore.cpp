#include "installer/actions/text_restore.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

#include "installer/actions/package_paths.h"
#include "installer/actions/text_edit.h"
#include "installer/package/action_manager.h"
#include "installer/package/format.h"
#include "installer/package/reverse_record_writer.h"
#include "installer/platform/whole_file.h"
#include "installer/util/bytes.h"
#include "installer/util/path.h"

namespace quillon {
namespace {

// The lines of a file as SplitTextLines divides it, found again by number without holding them:
// where every 64th line starts is kept.
class LineIndex {
 public:
  LineIndex(File& file, TextUnit unit, std::size_t bom_size) : file_(file), unit_(unit) {
    file_.Size(&size_);
    bom_ = std::min<std::uint64_t>(bom_size, size_);
  }

  ErrorCode Build() {
    std::uint64_t n = 0;
    if (bom_ > 0) {
      marks_.push_back(0);
      n = 1;
    }
    LineReader reader(file_, unit_, bom_, size_);
    StreamSpan span;
    while (reader.Next(&span)) {
      if (n % kEvery == 0) marks_.push_back(span.start);
      ++n;
    }
    count_ = n;
    return reader.error();
  }

  std::uint64_t count() const { return count_; }
  std::uint64_t size() const { return size_; }

  // Walks the starts of lines from `first` on; the start after the last line is the file's size.
  class Walker {
   public:
    Walker(const LineIndex& index, std::uint64_t first) : index_(index), line_(first) {
      const std::uint64_t mark = std::min(first, index.count_) / kEvery;
      if (index.count_ == 0 || mark >= index.marks_.size()) {
        at_ = index.size_;
        line_ = index.count_;
        return;
      }
      std::uint64_t n = mark * kEvery;
      at_ = index.marks_[static_cast<std::size_t>(mark)];
      reader_.emplace(index.file_, index.unit_, at_ < index.bom_ ? index.bom_ : at_, index.size_);
      if (at_ < index.bom_) {
        // Line 0 is the BOM.
        if (n < first) {
          ++n;
          at_ = index.bom_;
        }
      }
      while (n < first && Step()) ++n;
      line_ = first;
    }
    std::uint64_t start() const { return at_; }
    bool Step() {
      StreamSpan span;
      if (reader_ && reader_->Next(&span)) {
        at_ = span.end();
      } else {
        at_ = index_.size_;
      }
      ++line_;
      return true;
    }
    ErrorCode error() const { return reader_ ? reader_->error() : err::kSuccess; }

   private:
    const LineIndex& index_;
    std::uint64_t line_;
    std::uint64_t at_ = 0;
    std::optional<LineReader> reader_;
  };

  std::uint64_t Start(std::uint64_t line) const {
    if (line >= count_) return size_;
    return Walker(*this, line).start();
  }

 private:
  static constexpr std::uint64_t kEvery = 64;
  File& file_;
  TextUnit unit_;
  std::uint64_t size_ = 0;
  std::uint64_t bom_ = 0;
  std::uint64_t count_ = 0;
  std::vector<std::uint64_t> marks_;
};

// A run of bytes known by its size and digest.
struct Lines {
  std::uint64_t size = 0;
  Md5Digest digest{};
  std::uint64_t count = 0;  // lines in it
};

// Copies `size` bytes of `in` at `from` to the end of `out`.
ErrorCode CopyRange(File& in, std::uint64_t from, std::uint64_t size, File& out,
                    std::vector<std::uint8_t>& buffer) {
  if (size == 0) return err::kSuccess;
  if (ErrorCode e = in.Seek(from); e != err::kSuccess) return e;
  for (std::uint64_t left = size; left > 0;) {
    const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(left, 1u << 30));
    const CopyResult r = in.CopyTo(out, take, buffer);
    if (!r.ok()) return r.write != err::kSuccess ? r.write : r.read;
    if (r.copied != take) return err::kReadFault;
    left -= take;
  }
  return err::kSuccess;
}

void Restore(TWMAction& action, const TextRestoreRecord& record) {
  TWMActionManager& m = *action.rActionManager();
  FileSystem& fs = *m.env().files;
  // The uninstaller passed its checksum, but its paths are still never trusted.
  if (!CheckPackagePath(record.path).empty() || !CheckTargetFolder(m, record.folder).empty()) {
    m.Action(&action, "Skipped the undo of an edit of \"" + record.path + "\": unsafe path", "");
    return;
  }
  const std::string full_path = TargetBase(m, record.folder) + NormalizeRelative(record.path);
  if (const std::string reason = CheckLinks(fs, TargetBase(m, record.folder), record.path);
      !reason.empty()) {
    m.Action(&action, reason, "");
    return;
  }
  // The undos of one file run newest first, each expecting the file as the next newer one
  // leaves it: after one could not be done, the older ones wait for the next run too.
  auto& held_back = m.RunState<std::set<std::string>>("text undo held back");
  if (held_back.count(full_path) != 0) {
    m.Action(&action, record.path + ": left for the next run, with the later edits' undo", "");
    m.NoteUndoFailed();
    return;
  }
  auto hold_back = [&] { held_back.insert(full_path); };
  if (!fs.FileExists(full_path)) {
    // Gone (removed by this uninstall as a file its install created, or by the player): none of
    // the install's lines are left to undo.
    m.Action(&action, record.path + " is gone; its edits need no undo", "");
    return;
  }
  File* package = m.PackageFile();
  std::unique_ptr<File> current;
  ErrorCode opened = fs.Open(full_path, OpenMode::kRead, &current);
  std::optional<LineIndex> built;
  if (opened == err::kSuccess) opened = built.emplace(*current, record.unit, record.bom_size).Build();
  if (opened != err::kSuccess || package == nullptr) {
    m.Action(&action, record.path + ": cannot be read (" + DescribeError(opened) +
                          "); its edits are not undone", "");
    m.NoteUndoFailed();
    hold_back();
    return;
  }
  const LineIndex& index = *built;
  auto cannot_read_package = [&] {
    m.Action(&action, record.path + ": cannot read the uninstaller; its edits are not undone", "");
    m.NoteUndoFailed();
    hold_back();
  };
  // Whether `lines` stand at line `line`, from its start to a line's end.
  auto stands_at = [&](std::uint64_t line, const Lines& lines) {
    if (line + lines.count > index.count()) return false;
    const std::uint64_t from = index.Start(line);
    if (index.Start(line + lines.count) - from != lines.size) return false;
    Md5Digest digest{};
    return DigestRange(*current, from, lines.size, &digest) == err::kSuccess &&
           digest == lines.digest;
  };
  // The line nearest to `near` at or after `first` where `lines` stand; -1 when they stand
  // nowhere.
  auto find_near = [&](std::uint64_t first, std::int64_t near, const Lines& lines) {
    std::int64_t best = -1;
    const auto distance = [&](std::int64_t at) { return at > near ? at - near : near - at; };
    LineIndex::Walker a(index, first), b(index, first + lines.count);
    for (std::uint64_t i = first; i + lines.count <= index.count(); ++i, a.Step(), b.Step()) {
      const auto at = static_cast<std::int64_t>(i);
      if (best >= 0 && at > near && distance(at) >= distance(best)) break;
      if (b.start() - a.start() != lines.size) continue;
      Md5Digest digest{};
      if (DigestRange(*current, a.start(), lines.size, &digest) != err::kSuccess ||
          digest != lines.digest) {
        continue;
      }
      if (best < 0 || distance(at) < distance(best)) best = at;
    }
    return best;
  };

  const std::string temp_path = full_path + ".quillon-undo";
  std::unique_ptr<File> out;
  std::vector<std::uint8_t> buffer;
  ErrorCode written = err::kSuccess;
  std::uint64_t copied = 0;
  std::uint64_t next_line = 0;  // hunks stay in order and apart
  std::int64_t shift = 0;       // lines the player added (or removed) above the last hunk found
  bool changed = false;
  for (const TextHunk& h : record.hunks) {
    Lines written_lines, before;
    written_lines.size = h.written_size;
    written_lines.count = h.lines;
    before.size = h.before_size;
    written_lines.digest = h.written_digest;
    if ((h.written_kept &&
         DigestRange(*package, h.written_at, h.written_size, &written_lines.digest) !=
             err::kSuccess) ||
        DigestRange(*package, h.before_at, h.before_size, &before.digest) != err::kSuccess ||
        CountTextLines(*package, record.unit, h.before_at, h.before_size, &before.count) !=
            err::kSuccess) {
      cannot_read_package();
      if (out) {
        out.reset();
        fs.DeleteFile(temp_path);
      }
      return;
    }
    const std::int64_t expected = std::max<std::int64_t>(
        static_cast<std::int64_t>(h.line) + shift, static_cast<std::int64_t>(next_line));
    const auto at = static_cast<std::uint64_t>(expected);
    std::int64_t found = -1;
    if (written_lines.size > 0 && stands_at(at, written_lines)) {
      found = expected;
    } else if (before.size > 0 && stands_at(at, before)) {
      next_line = at + before.count;  // undone already, by an earlier run
      continue;
    } else if (written_lines.size == 0) {
      found = expected;  // lines the install removed go back where they were
    } else {
      found = find_near(next_line, expected, written_lines);
    }
    if (found < 0) {
      // Neither the install's lines nor the original ones: someone else's lines now.
      if (before.size > 0 && find_near(next_line, expected, before) >= 0) continue;
      m.Action(&action, record.path + ": line " + std::to_string(h.line + 1) +
                            " was changed since the install and is left as it is", "");
      m.NoteChangedSinceInstall();
      continue;
    }
    const auto line = static_cast<std::uint64_t>(found);
    shift = found - static_cast<std::int64_t>(h.line);
    const std::uint64_t from = index.Start(line);
    if (!out && written == err::kSuccess) written = fs.Open(temp_path, OpenMode::kCreate, &out);
    if (written == err::kSuccess) written = CopyRange(*current, copied, from - copied, *out, buffer);
    if (written == err::kSuccess) written = CopyRange(*package, h.before_at, h.before_size, *out, buffer);
    copied = index.Start(line + h.lines);
    next_line = line + h.lines;
    changed = true;
  }
  if (!changed) return;
  if (written == err::kSuccess) {
    written = CopyRange(*current, copied, index.size() - copied, *out, buffer);
  }
  if (written == err::kSuccess) written = out->Flush();
  out.reset();
  current.reset();
  if (written == err::kSuccess) {
    written = ReplaceFileWith(fs, temp_path, full_path);
  } else {
    fs.DeleteFile(temp_path);
  }
  if (written != err::kSuccess) {
    m.Action(&action, record.path + ": cannot be written (" + DescribeError(written) + ")", "");
    hold_back();
    if (action.OnError) action.OnError(&action);
    if (m.RollingBack()) {
      m.SetFailed();
    } else {
      m.NoteUndoFailed();
    }
  }
}

}  // namespace

bool ReadTextRestoreRecord(TWMAction& action) {
  TWMActionManager& m = *action.rActionManager();
  File* package = m.PackageFile();
  if (package == nullptr) return false;
  const std::uint64_t start = package->Position();
  RecordCursor cursor(*package, start, m.PackageFileSize() - m.SignatureSize());
  auto record = std::make_shared<TextRestoreRecord>();
  if (Status s = ReadTextRestore(cursor, record.get()); !s) {
    m.SetFailed();
    return false;
  }
  if (package->Seek(start) != err::kSuccess || !m.SkipPackage(cursor.position() - start)) {
    return false;
  }
  if (m.Installator) {
    m.Action(&action, "Skipped an uninstaller's record inside an installer", "");
    return true;
  }
  if (m.AutoInstall) m.DeferUndo([&action, record] { Restore(action, *record); });
  return true;
}

}  // namespace quillon
