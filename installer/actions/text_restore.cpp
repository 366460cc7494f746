#include "installer/actions/text_restore.h"

#include <algorithm>
#include <memory>

#include "installer/actions/package_paths.h"
#include "installer/package/action_manager.h"
#include "installer/package/format.h"
#include "installer/package/reverse_record_writer.h"
#include "installer/platform/whole_file.h"
#include "installer/util/bytes.h"
#include "installer/util/path.h"

namespace quillon {
namespace {

bool ReadPackageAt(TWMActionManager& m, std::uint64_t at, std::uint32_t size, std::string* out) {
  File* package = m.PackageFile();
  if (package == nullptr || package->Seek(at) != err::kSuccess) return false;
  out->resize(size);
  std::size_t got = 0;
  return package->Read(out->data(), size, &got) == err::kSuccess && got == size;
}

ErrorCode WriteWholeFile(FileSystem& fs, const std::string& path, const std::string& bytes,
                         const std::string& previous) {
  const KeepAttributes keep(fs, path);
  std::unique_ptr<File> file;
  if (ErrorCode e = fs.Open(path, OpenMode::kCreate, &file); e != err::kSuccess) return e;
  ErrorCode e = file->Write(bytes.data(), bytes.size());
  if (e == err::kSuccess) e = file->Flush();
  if (e != err::kSuccess) {
    file.reset();
    if (fs.Open(path, OpenMode::kCreate, &file) == err::kSuccess) {
      file->Write(previous.data(), previous.size());
    }
  }
  return e;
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
  if (!fs.FileExists(full_path)) {
    // Gone (removed by this uninstall as a file its install created, or by the player): none of
    // the install's lines are left to undo.
    m.Action(&action, record.path + " is gone; its edits need no undo", "");
    return;
  }
  std::string current;
  if (const Status s = ReadWholeFile(fs, full_path, &current); !s) {
    m.Action(&action, s.message() + "; its edits are not undone", "");
    m.NoteUndoFailed();
    return;
  }
  const std::vector<LineSpan> spans = SplitTextLines(current, record.unit, record.bom_size);
  auto start_of = [&](std::uint64_t n) {
    return n < spans.size() ? spans[static_cast<std::size_t>(n)].start : current.size();
  };
  // Whether `text` stands at line `line`, from its start to a line's end.
  auto stands_at = [&](std::uint64_t line, std::uint32_t lines, const std::string& text) {
    if (line + lines > spans.size()) return false;
    const std::size_t from = start_of(line);
    return start_of(line + lines) - from == text.size() &&
           current.compare(from, text.size(), text) == 0;
  };
  // The line nearest to `near` at or after `first` where `text` stands; -1 when it stands
  // nowhere.
  auto find_near = [&](std::uint64_t first, std::int64_t near, std::uint32_t lines,
                       const std::string& text) {
    std::int64_t best = -1;
    for (std::uint64_t i = first; i + lines <= spans.size(); ++i) {
      if (!stands_at(i, lines, text)) continue;
      const auto distance = [&](std::int64_t at) { return at > near ? at - near : near - at; };
      if (best < 0 || distance(static_cast<std::int64_t>(i)) < distance(best)) {
        best = static_cast<std::int64_t>(i);
      }
    }
    return best;
  };
  auto lines_in = [&](const std::string& text) {
    return static_cast<std::uint32_t>(
        SplitTextLines(text, record.unit, 0).size());
  };

  std::string out;
  std::size_t copied = 0;
  std::uint64_t next_line = 0;  // hunks stay in order and apart
  std::int64_t shift = 0;       // lines the player added (or removed) above the last hunk found
  bool changed = false;
  std::string written, before;
  for (const TextHunk& h : record.hunks) {
    if (!ReadPackageAt(m, h.written_at, h.written_size, &written) ||
        !ReadPackageAt(m, h.before_at, h.before_size, &before)) {
      m.Action(&action, record.path + ": cannot read the uninstaller; its edits are not undone", "");
      m.NoteUndoFailed();
      return;
    }
    const std::int64_t expected = std::max<std::int64_t>(
        static_cast<std::int64_t>(h.line) + shift, static_cast<std::int64_t>(next_line));
    const auto at = static_cast<std::uint64_t>(expected);
    const std::uint32_t before_lines = lines_in(before);
    std::int64_t found = -1;
    if (!written.empty() && stands_at(at, h.lines, written)) {
      found = expected;
    } else if (!before.empty() && stands_at(at, before_lines, before)) {
      next_line = at + before_lines;  // undone already, by an earlier run
      continue;
    } else if (written.empty()) {
      found = expected;  // lines the install removed go back where they were
    } else {
      found = find_near(next_line, expected, h.lines, written);
    }
    if (found < 0) {
      // Neither the install's lines nor the original ones: someone else's lines now.
      if (!before.empty() && find_near(next_line, expected, before_lines, before) >= 0) continue;
      m.Action(&action, record.path + ": line " + std::to_string(h.line + 1) +
                            " was changed since the install and is left as it is", "");
      m.NoteChangedSinceInstall();
      continue;
    }
    const auto line = static_cast<std::uint64_t>(found);
    shift = found - static_cast<std::int64_t>(h.line);
    const std::size_t from = start_of(line);
    out.append(current, copied, from - copied);
    out += before;
    copied = start_of(line + h.lines);
    next_line = line + h.lines;
    changed = true;
  }
  if (!changed) return;
  out.append(current, copied, std::string::npos);
  if (ErrorCode e = WriteWholeFile(fs, full_path, out, current); e != err::kSuccess) {
    m.Action(&action, record.path + ": cannot be written (" + DescribeError(e) + ")", "");
    if (action.OnError) action.OnError(&action);
    if (m.RollingBack()) {
      m.SetFailed();
    } else {
      m.NoteUndoFailed();
    }
  }
}

}  // namespace

ErrorCode WriteTextRestoreRecord(TWMAction& action, std::uint32_t number, const std::string& path,
                                 const std::string& folder, const TextDocument& document,
                                 const std::string& edited,
                                 const std::vector<std::size_t>& line_starts) {
  TWMActionManager& m = *action.rActionManager();
  const std::vector<TextDocument::Hunk> hunks = document.Hunks(edited, line_starts);
  if (hunks.empty()) return err::kSuccess;
  ByteWriter head;
  head.U32(TextRestoreFormat::kVersion);
  head.U32(static_cast<std::uint32_t>(path.size()));
  head.Text(path);
  head.U32(static_cast<std::uint32_t>(folder.size()));
  head.Text(folder);
  head.U8(static_cast<std::uint8_t>(document.Unit()));
  head.U8(static_cast<std::uint8_t>(document.BomSize()));
  head.U32(static_cast<std::uint32_t>(hunks.size()));
  ReverseRecordWriter record(m);
  record.Begin(number, TextRestoreFormat::kMarker);
  record.Append(head.bytes().data(), head.bytes().size());
  const std::string& loaded = document.Loaded();
  for (const TextDocument::Hunk& h : hunks) {
    record.AppendU32(h.line);
    record.AppendU32(h.lines);
    record.AppendU32(static_cast<std::uint32_t>(h.written_size));
    record.Append(edited.data() + h.written_start, h.written_size);
    record.AppendU32(static_cast<std::uint32_t>(h.before_size));
    record.Append(loaded.data() + h.before_start, h.before_size);
  }
  return record.Commit();
}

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
