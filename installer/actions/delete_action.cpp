#include "installer/actions/delete_action.h"

#include <algorithm>

#include "installer/actions/copy_phrases.h"
#include "installer/actions/package_paths.h"
#include "installer/actions/reverse_records.h"
#include "installer/package/action_manager.h"
#include "installer/package/file_entry.h"
#include "installer/package/format.h"
#include "installer/util/bytes.h"
#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

constexpr const char* kScheduleSection = "DELETE_BEFORE_INSTALL";
constexpr const char* kScheduleKey = "PATH";

bool SameFolder(const std::string& a, const std::string& b) {
  return EqualsIgnoreCase(ReplaceAll(path::WithoutTrailingSeparator(a), "/", "\\"),
                          ReplaceAll(path::WithoutTrailingSeparator(b), "/", "\\"));
}

}  // namespace

TWMActionDelete::TWMActionDelete() {
  SetComponentID(format::kDelete);
  SetLangList(DeleteActionLangList());
  GetLinks();
}

void TWMActionDelete::GetLinks() { links_ = {format::kCopy.number, format::kDelete.number}; }

void TWMActionDelete::InstallMod() {
  TWMActionManager& m = *rActionManager();
  RefreshBufferSize();
  std::uint32_t count = 0;
  if (!m.ReadPackageU32(&count)) return;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t raw[format::kDeleteEntry.size];
    if (!m.ReadPackage(raw, sizeof raw)) break;
    const FileEntry entry = DecodeFileEntry(format::kDeleteEntry, raw);
    if (!DeleteEntry(entry.name, entry.folder, entry.after)) break;
  }
  std::vector<std::uint8_t>().swap(buffer_);
}

bool TWMActionDelete::DeleteEntry(const std::string& path, const std::string& folder,
                                  const FileState& after) {
  TWMActionManager& m = *rActionManager();
  FileSystem& fs = *m.env().files;
  const std::string name = path::FileName(path);
  // Extracting deletes nothing: the readme asks the player to remove the file.
  if (!m.Failed()) m.Action(this, name, m.AutoInstall ? Phrase(11) : Phrase(1) + " ");

  std::string reason = CheckPackagePath(path);
  if (reason.empty()) reason = CheckTargetFolder(m, folder);
  if (reason.empty() && m.AutoInstall) {
    reason = CheckLinks(fs, TargetBase(m, folder), NormalizeRelative(path));
  }
  if (!reason.empty()) {
    if (m.Installator && !m.Failed()) {
      Fail(reason);
      return false;
    }
    m.Action(this, reason, "");
    return true;
  }
  if (!m.AutoInstall && m.Installator) {
    TSPMemIniFile& reg = m.ImportRegister();
    if (!reg.ValueExists("ALL", ComponentID())) reg.WriteString("ALL", ComponentID(), ComponentID());
    manual_deletions_.push_back(folder.empty() ? NormalizeRelative(path)
                                               : "%" + folder + "%\\" + NormalizeRelative(path));
    return true;
  }
  ChDirToGame(folder, /*make_missing=*/false);
  const std::string relative = NormalizeRelative(path);
  const std::string target = TargetBase(m, folder) + relative;

  if (m.WritingUninstaller() && fs.FileExists(target) && !IsBackedUp(m, target)) {
    const std::uint32_t attributes = FileAttributes(fs, target);
    fs.SetAttributes(target, attr::kNormal);
    const SaveResult saved = WriteSavedFileRecord(m, links_[0], relative, folder, target,
                                                  buffer_size_, buffer_, attributes);
    if (!saved.ok()) {
      // An original that cannot be saved is left in place; the run goes on.
      if (!m.Failed()) ShowMessageErrorDelete(saved.code);
      return true;
    }
    MarkBackedUp(m, target);
  }
  if (!m.AutoInstall) return true;

  if (fs.FileExists(target)) {
    if (!m.Installator && !m.RollingBack() && after.kind == FileState::kPresent) {
      // A file the install created that has changed since is someone else's now.
      FileState now;
      if (ErrorCode e = ReadFileState(fs, target, buffer_, &now); e != err::kSuccess) {
        m.Action(this, name + " (" + DescribeError(e) + ")", Phrase(11));
        m.NoteUndoFailed();
        return true;
      }
      if (now != after) {
        m.LeaveChangedSinceInstall(this, name);
        return true;
      }
    }
    fs.SetAttributes(target, attr::kNormal);
    if (ErrorCode e = fs.DeleteFile(target); e != err::kSuccess) {
      if (!m.Failed() && m.WritingUninstaller()) ShowMessageErrorDelete(e);
      if (!m.Installator) {
        m.Action(this, name + " (" + DescribeError(e) + ")", Phrase(11));
        m.NoteUndoFailed();
      }
    } else if (m.WritingUninstaller()) {
      if (ErrorCode s = StateAfterInstall(m, target, {FileState::kAbsent}); s != err::kSuccess) {
        Fail("the uninstaller cannot be written (" + DescribeError(s) + ")");
        return false;
      }
    }
    return true;
  }
  const bool is_folder = fs.DirectoryExists(target);
  if ((is_folder && m.GameNumber == 9) || m.GameNumber == 4) {
    m.ImportRegister().WriteString(kScheduleSection, kScheduleKey, target);
    scheduled_folder_ = target;
  } else if (is_folder && !m.Installator) {
    // A folder the install created: removed at the end of the run if nothing else lives there.
    emptied_folders_.push_back(target);
  }
  return true;
}

std::string TWMActionDelete::GetDiscriptionAction() {
  std::string text = Phrase(1);
  for (const std::string& file : manual_deletions_) text += "\n    " + file;
  return text + "\n" + Phrase(2);
}

void TWMActionDelete::BeforeInstall() {
  TWMActionManager& m = *rActionManager();
  FileSystem& fs = *m.env().files;
  const std::string folder = m.ImportRegister().ReadString(kScheduleSection, kScheduleKey, "null");
  // Only a folder this run scheduled is removed: the register may also have been loaded from a
  // "data.ini" lying in the working folder.
  if (folder != "null" && !scheduled_folder_.empty() && SameFolder(folder, scheduled_folder_) &&
      !SameFolder(folder, m.rGamePath())) {
    fs.DeleteTree(folder);
  }
  scheduled_folder_.clear();

  // Deepest first, so that a parent is empty by the time its turn comes.
  std::stable_sort(emptied_folders_.begin(), emptied_folders_.end(),
                   [](const std::string& a, const std::string& b) {
                     return path::Components(a).size() > path::Components(b).size();
                   });
  for (const std::string& emptied : emptied_folders_) {
    if (!SameFolder(emptied, m.rGamePath())) fs.RemoveDirectory(emptied);
  }
  emptied_folders_.clear();
}

void TWMActionDelete::Fail(const std::string& reason) {
  TWMActionManager& m = *rActionManager();
  m.Action(this, reason, "");
  if (!m.Silent() && m.env().prompts) {
    m.env().prompts->Show(Phrase(4) + " " + reason + " " + Phrase(6), Phrase(5), PromptIcon::kError,
                          PromptButtons::kOk);
  }
  RaiseError();
  m.SetFailed();
}

void TWMActionDelete::ShowMessageErrorDelete(ErrorCode code) {
  TWMActionManager& m = *rActionManager();
  if (m.Silent() || m.env().prompts == nullptr) return;
  const std::string middle = code == err::kSharingViolation || code == err::kLockViolation
                                 ? Phrase(7)
                                 : Phrase(8) + " " + std::to_string(code);
  m.env().prompts->Show(Phrase(4) + " " + middle + " " + Phrase(6), Phrase(5), PromptIcon::kError,
                        PromptButtons::kOk);
}

}  // namespace quillon
