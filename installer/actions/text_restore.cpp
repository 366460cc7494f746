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
  std::string current;
  if (const Status s = ReadWholeFile(fs, full_path, &current); !s) {
    m.Action(&action, s.message() + "; its edits are not undone", "");
    return;
  }
  const std::vector<LineSpan> spans = SplitTextLines(current, record.unit, record.bom_size);
  auto start_of = [&](std::uint64_t n) {
    return n < spans.size() ? spans[static_cast<std::size_t>(n)].start : current.size();
  };
  std::string out;
  std::size_t copied = 0;
  bool changed = false;
  std::string written, before;
  for (const TextHunk& h : record.hunks) {
    const std::uint64_t end_line = static_cast<std::uint64_t>(h.line) + h.lines;
    bool same = end_line <= spans.size();
    std::size_t from = 0, to = 0;
    if (same) {
      from = start_of(h.line);
      to = start_of(end_line);
      same = to - from == h.written_size && ReadPackageAt(m, h.written_at, h.written_size, &written) &&
             current.compare(from, to - from, written) == 0;
    }
    // A line another program changed since the install is left as it is.
    if (!same || from < copied) {
      m.Action(&action, record.path + ": line " + std::to_string(h.line + 1) +
                            " was changed since the install and is left as it is", "");
      continue;
    }
    if (!ReadPackageAt(m, h.before_at, h.before_size, &before)) {
      m.Action(&action, record.path + ": cannot read the uninstaller; its edits are not undone", "");
      return;
    }
    out.append(current, copied, from - copied);
    out += before;
    copied = to;
    changed = true;
  }
  if (!changed) return;
  out.append(current, copied, std::string::npos);
  if (ErrorCode e = WriteWholeFile(fs, full_path, out, current); e != err::kSuccess) {
    m.Action(&action, record.path + ": cannot be written (" + DescribeError(e) + ")", "");
    if (action.OnError) action.OnError(&action);
    m.SetFailed();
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
