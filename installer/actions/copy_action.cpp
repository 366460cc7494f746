#include "installer/actions/copy_action.h"

#include <algorithm>
#include <chrono>
#include <memory>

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

TWMCopyAction::TWMCopyAction() {
  SetComponentID(format::kCopy);
  SetLangList(CopyActionLangList());
  GetLinks();
}

TWMCopyAction::~TWMCopyAction() = default;

void TWMCopyAction::GetLinks() { links_ = {format::kCopy.number, format::kDelete.number}; }

std::string TWMCopyAction::GetDiscriptionAction() { return Phrase(3); }

void TWMCopyAction::InstallMod() {
  TWMActionManager& m = *rActionManager();
  RefreshBufferSize();
  // However the record ends (an allocation failure included), no file may still be in writing
  // when the run goes on: a rollback would meet it half-written.
  struct JoinBackgroundCopies {
    std::deque<PendingCopy>& pending;
    ~JoinBackgroundCopies() { pending.clear(); }
  } join{pending_};
  std::uint32_t count = 0;
  if (m.ReadPackageU32(&count)) {
    std::uint8_t header[format::kCopyEntry.size];
    for (std::uint32_t i = 0; i < count; ++i) {
      if (!m.ReadPackage(header, sizeof header)) break;
      if (CopyFile(DecodeFileEntry(format::kCopyEntry, header)) == Outcome::kStop) break;
    }
  }
  FinishBackgroundCopies(0);
  std::vector<std::uint8_t>().swap(buffer_);
}

TWMCopyAction::Outcome TWMCopyAction::CopyFile(const FileEntry& entry) {
  TWMActionManager& m = *rActionManager();
  FileSystem& fs = *m.env().files;
  path_ = entry.name;
  folder_ = entry.folder;
  const std::uint32_t length = entry.data_size;
  const std::string name = path::FileName(path_);

  m.Action(this, name, m.AutoInstall ? Phrase(12) : m.Phrase(23));
  KostylCSandcss();
  if (m.Failed() && m.RollbackRequest()) return Outcome::kStop;
  SetLog("_______________");
  SetLog("Data.Path = " + path_);
  SetLog("Data.DataSize = " + std::to_string(length));

  std::string reason = CheckPackagePath(path_);
  if (reason.empty()) reason = CheckTargetFolder(m, folder_);
  if (!reason.empty()) return FailOrSkip(name, err::kInvalidName, length, reason);
  const std::string relative = NormalizeRelative(path_);

  // A folder that cannot be made fails the copy into it, with its error.
  if (!fs.DirectoryExists(m.rGamePath())) (void)m.RelativeForceDir(m.rGamePath());
  const std::string env_folder = ChDirToGame(folder_);
  std::string base;
  std::string target_relative;
  if (m.AutoInstall) {
    base = TargetBase(m, folder_);
    target_relative = relative;
  } else {
    ChDirToGame(folder_);
    const std::string word =
        folder_.empty() ? Phrase(14) : m.Phrase(m.EnVarPath(folder_).phrase);
    base = path::WithTrailingSeparator(m.rGamePath());
    target_relative = Phrase(2) + word + "\\" + relative;
  }
  std::string target = base + target_relative;
  // The same file twice: the first copy must have arrived before the second one looks at it.
  for (const PendingCopy& pending : pending_) {
    if (pending.target_key != path::ComparisonKey(target)) continue;
    if (FinishBackgroundCopies(0) == Outcome::kStop) return Outcome::kStop;
    break;
  }
  if (m.AutoInstall) {
    reason = CheckLinks(fs, base, target_relative);
    if (reason.empty()) reason = CheckFoldersOnTheWay(fs, base, target_relative);
    if (!reason.empty()) return FailOrSkip(name, err::kAccessDenied, length, reason);
  }
  const std::uint32_t attributes = m.WritingUninstaller() ? FileAttributes(fs, target) : 0;
  if (m.AutoInstall && fs.FileExists(target)) fs.SetAttributes(target, attr::kNormal);
  SetLog("FilePath = " + target_relative);

  if (m.WritingUninstaller()) {
    if (Outcome o = SaveOriginal(name, target, length, attributes); o != Outcome::kProceed) {
      return o;
    }
  }
  restored_attributes_ = m.Installator || !m.AutoInstall ? 0 : entry.original_attributes;
  if (!m.Installator && m.AutoInstall) {
    if (Outcome o = CheckBeforeRestore(name, entry.after, length, &target);
        o != Outcome::kProceed) {
      return o;
    }
  }
  ChDirToGame(folder_);
  if (!m.AutoInstall) ChDirToGame("");

  const std::string folder = path::Directory(target_relative);
  if (!folder.empty() && !fs.DirectoryExists(base + folder)) {
    if (ErrorCode e = MakeFolders(base, folder); e != err::kSuccess) {
      return FailOrSkip(name, e, length);
    }
  }
  // An uninstall that stops half-way must leave every file whole, either still as the install
  // left it or as it was before: an original comes back through a file beside it that then
  // takes the target's place, so that the next run of the uninstaller recognises both.
  std::string replaces;  // the file the one written takes the place of
  if (!m.Installator && !m.RollingBack() && m.AutoInstall) {
    replaces = target;
    target += ".quillon-part";
  }
  if (fs.FileExists(target)) fs.SetAttributes(target, attr::kNormal);
  if (Outcome o = StreamData(name, target, length); o != Outcome::kProceed) {
    if (!replaces.empty()) fs.DeleteFile(target);
    return o;
  }
  if (!m.AutoInstall) RegisterManualStep(env_folder);
  if (!pending_.empty() && pending_.back().target_key == path::ComparisonKey(target)) {
    pending_.back().replaces = replaces;
    pending_.back().attributes = restored_attributes_;
    return Outcome::kNext;  // finished once the thread has written it
  }
  return Written(name, target, replaces, restored_attributes_);
}

TWMCopyAction::Outcome TWMCopyAction::Written(const std::string& name, const std::string& written,
                                              const std::string& replaces,
                                              std::uint32_t attributes) {
  if (!replaces.empty()) {
    if (Outcome o = TakePlace(name, written, replaces); o != Outcome::kNext) return o;
  }
  const std::string& file = replaces.empty() ? written : replaces;
  if (attributes != 0 && attributes != attr::kNormal) {
    rActionManager()->env().files->SetAttributes(file, attributes);
  }
  return KeepStateAfterInstall(name, file);
}

TWMCopyAction::Outcome TWMCopyAction::TakePlace(const std::string& name, const std::string& part,
                                                const std::string& target) {
  FileSystem& fs = *rActionManager()->env().files;
  ErrorCode e = err::kSuccess;
  if (fs.FileExists(target)) {
    fs.SetAttributes(target, attr::kNormal);
    e = fs.DeleteFile(target);
  }
  if (e == err::kSuccess) e = fs.Rename(part, target);
  if (e == err::kSuccess) return Outcome::kNext;
  fs.DeleteFile(part);
  return FailOrSkip(name, e, 0);
}

TWMCopyAction::Outcome TWMCopyAction::KeepStateAfterInstall(const std::string& name,
                                                           const std::string& target) {
  TWMActionManager& m = *rActionManager();
  if (!m.WritingUninstaller()) return Outcome::kNext;
  FileState state;
  ErrorCode e = ReadFileState(*m.env().files, target, buffer_, &state);
  if (e == err::kSuccess) e = StateAfterInstall(m, target, state);
  if (e != err::kSuccess) return FailOrSkip(name, e, 0);
  return Outcome::kNext;
}

TWMCopyAction::Outcome TWMCopyAction::CheckBeforeRestore(const std::string& name,
                                                         const FileState& after,
                                                         std::uint32_t length,
                                                         std::string* target) {
  TWMActionManager& m = *rActionManager();
  FileSystem& fs = *m.env().files;
  // A rollback meets the files as its own run left them, half-written ones included.
  if (m.RollingBack() || after.kind == FileState::kUnknown) return Outcome::kProceed;
  FileState now;
  if (ErrorCode e = ReadFileState(fs, *target, buffer_, &now); e != err::kSuccess) {
    return FailOrSkip(name, e, length);
  }
  // Still what the install left, or nothing at all: the original can only come back.
  if (now.kind == FileState::kAbsent || now == after) return Outcome::kProceed;
  if (now.kind == FileState::kPresent && now.size == length) {
    std::uint32_t crc = 0;
    if (ErrorCode e = PackageRangeCrc(m, length, buffer_, &crc); e != err::kSuccess) {
      return FailOrSkip(name, e, length);
    }
    if (crc == now.crc) {  // restored already, by an earlier run of this uninstaller
      m.Action(this, name + " is as it was before the install", "");
      return m.SkipPackage(length) ? Outcome::kNext : Outcome::kStop;
    }
  }
  // Someone else's file now: it stays, and the original goes beside it.
  const std::string kept = KeptOriginalPath(fs, *target);
  m.LeaveChangedSinceInstall(this, name, path::FileName(kept));
  *target = kept;
  return Outcome::kProceed;
}

TWMCopyAction::Outcome TWMCopyAction::SaveOriginal(const std::string& name,
                                                   const std::string& target,
                                                   std::uint32_t length,
                                                   std::uint32_t attributes) {
  TWMActionManager& m = *rActionManager();
  FileSystem& fs = *m.env().files;
  // Only the first change of a path in a run is saved: later ones must not overwrite the
  // state the uninstaller brings back (the same path twice, a copy after a delete).
  if (IsBackedUp(m, target)) return Outcome::kProceed;
  const std::string relative = NormalizeRelative(path_);
  SaveResult saved;
  if (fs.FileExists(target)) {
    saved = WriteSavedFileRecord(m, links_[0], relative, folder_, target, buffer_size_, buffer_,
                                 attributes);
  } else if (!fs.DirectoryExists(target)) {
    saved = WriteRemovalRecord(m, links_[1], relative, folder_);
    if (saved.ok()) RememberRecordOf(m, target, saved.entry_at);
  } else {
    return Outcome::kProceed;  // a folder stands there: creating the file fails below
  }
  if (!saved.ok()) return FailOrSkip(name, saved.code, length);
  MarkBackedUp(m, target);
  return Outcome::kProceed;
}

ErrorCode TWMCopyAction::MakeFolders(const std::string& base, const std::string& relative_folder) {
  TWMActionManager& m = *rActionManager();
  FileSystem& fs = *m.env().files;
  // Folders the install creates are recorded too, so that the uninstaller leaves no empty
  // folder behind. Games 4 and 9 remove their mod folders whole (see the delete action).
  const bool record = m.WritingUninstaller() && m.GameNumber != 4 && m.GameNumber != 9;
  const std::vector<std::string> parts = path::Components(relative_folder);
  std::vector<std::string> missing;
  std::string prefix;
  for (const std::string& part : parts) {
    prefix += (prefix.empty() ? "" : "\\") + part;
    if (fs.DirectoryExists(base + prefix)) continue;
    // A file where a folder must go is the player's: no record may ever remove it.
    if (fs.FileExists(base + prefix)) return err::kAlreadyExists;
    missing.push_back(prefix);
  }
  if (record) {
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      if (IsBackedUp(m, base + *it)) continue;
      if (SaveResult r = WriteRemovalRecord(m, links_[1], *it, folder_); !r.ok()) return r.code;
      MarkBackedUp(m, base + *it);
    }
  }
  for (const std::string& folder : missing) {
    const ErrorCode e = fs.CreateDirectory(base + folder);
    if (e != err::kSuccess && e != err::kAlreadyExists) return e;
  }
  return err::kSuccess;
}

TWMCopyAction::Outcome TWMCopyAction::StreamData(const std::string& name,
                                                 const std::string& target,
                                                 std::uint32_t length) {
  TWMActionManager& m = *rActionManager();
  // Two files at once keep both processors busy while this thread saves the next original.
  constexpr std::size_t kMaxBackgroundCopies = 2;
  if (FinishBackgroundCopies(kMaxBackgroundCopies - 1) == Outcome::kStop) return Outcome::kStop;
  std::unique_ptr<File> out;
  // Written over in place and cut to length at the end: a replaced file keeps its blocks.
  if (ErrorCode e = m.env().files->Open(target, OpenMode::kOverwrite, &out); e != err::kSuccess) {
    return FailOrSkip(name, e, length);
  }
  if (StartBackgroundCopy(name, target, length, out)) return Outcome::kProceed;
  // In chunks of the buffer size, so the window stays responsive during long copies.
  std::uint64_t left = length;
  while (left > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer_size_));
    const CopyResult copied = m.CopyPackage(*out, n, buffer_);
    if (copied.read != err::kSuccess) {
      // A package that ends early: the run is already marked failed and rolls back.
      m.Action(this, name, Phrase(13));
      RaiseError();
      return Outcome::kStop;
    }
    left -= copied.copied;
    // A write that fails half-way (a full disk) is a failed copy like one that cannot start.
    if (copied.write != err::kSuccess) return FailOrSkip(name, copied.write, left);
    m.ProcessMessages();
  }
  if (ErrorCode e = out->Truncate(length); e != err::kSuccess) return FailOrSkip(name, e, 0);
  return Outcome::kProceed;
}

bool TWMCopyAction::StartBackgroundCopy(const std::string& name, const std::string& target,
                                       std::uint32_t length, std::unique_ptr<File>& out) {
  // A thread costs more than it saves on small files.
  constexpr std::uint32_t kBackgroundFrom = 2 << 20;
  if (length < kBackgroundFrom) return false;
  TWMActionManager& m = *rActionManager();
  std::uint64_t offset = 0;
  File* package = m.ClaimPackageRange(length, &offset);
  if (package == nullptr) return false;
  std::unique_ptr<BackgroundCopy> copy =
      BackgroundCopy::Start(*package, offset, length, out);
  if (!copy) {
    // No thread: the claimed bytes are copied here after all.
    package->Seek(offset);
    return false;
  }
  pending_.push_back({name, target, path::ComparisonKey(target), std::move(copy)});
  return true;
}

TWMCopyAction::Outcome TWMCopyAction::FinishBackgroundCopies(std::size_t keep) {
  TWMActionManager& m = *rActionManager();
  constexpr std::chrono::milliseconds kPumpInterval(20);
  Outcome outcome = Outcome::kProceed;
  while (pending_.size() > keep) {
    const bool ended = pending_.front().copy->WaitFor(kPumpInterval);
    for (PendingCopy& pending : pending_) m.wProgress(pending.copy->TakeProgress());
    if (!ended) {
      m.ProcessMessages();
      continue;
    }
    const CopyResult result = pending_.front().copy->Result();
    const std::string name = pending_.front().name;
    const std::string target = pending_.front().target;
    const std::string replaces = pending_.front().replaces;
    const std::uint32_t attributes = pending_.front().attributes;
    pending_.pop_front();
    if (result.read != err::kSuccess) {
      m.FailClaimedRead(result.read);
      m.Action(this, name, Phrase(13));
      RaiseError();
      outcome = Outcome::kStop;
    } else if (result.write != err::kSuccess) {
      // The file's bytes were claimed already: nothing is left to skip.
      if (!replaces.empty()) rActionManager()->env().files->DeleteFile(target);
      if (FailOrSkip(name, result.write, 0) == Outcome::kStop) outcome = Outcome::kStop;
    } else if (Written(name, target, replaces, attributes) == Outcome::kStop) {
      outcome = Outcome::kStop;
    }
  }
  return outcome;
}

void TWMCopyAction::RegisterManualStep(const std::string& env_folder) {
  TSPMemIniFile& reg = rActionManager()->ImportRegister();
  reg.WriteString("ALL", ComponentID(), ComponentID());
  reg.WriteString("ENVIROMENT_FOLDERS", folder_.empty() ? "PATH_TO_GAME" : folder_, env_folder);
}

TWMCopyAction::Outcome TWMCopyAction::FailOrSkip(const std::string& name, ErrorCode code,
                                                 std::uint64_t bytes_left,
                                                 const std::string& reason) {
  TWMActionManager& m = *rActionManager();
  if (m.Installator && !m.Failed()) {
    ReportFailure(name, code, reason);
    return Outcome::kStop;
  }
  if (!reason.empty()) m.Action(this, reason, "");
  // An uninstall goes on with the other files and stays resumable: this one is left for the
  // next run of the uninstaller.
  if (!m.Installator && reason.empty()) {
    m.Action(this, name + " (" + DescribeError(code) + ")", Phrase(13));
    m.NoteUndoFailed();
  }
  return m.SkipPackage(bytes_left) ? Outcome::kNext : Outcome::kStop;
}

void TWMCopyAction::ReportFailure(const std::string& name, ErrorCode code,
                                  const std::string& reason) {
  TWMActionManager& m = *rActionManager();
  m.Action(this, name, Phrase(13));
  if (reason.empty()) {
    ShowErrorMessageInstall(code);
  } else {
    m.Action(this, reason, "");
    if (!m.Silent() && m.env().prompts) {
      m.env().prompts->Show(Phrase(10) + " " + reason + " " + Phrase(11), Phrase(5),
                            PromptIcon::kError, PromptButtons::kOk);
    }
  }
  RaiseError();
  m.SetFailed();
}

void TWMCopyAction::ShowErrorMessageInstall(ErrorCode code) {
  TWMActionManager& m = *rActionManager();
  if (m.Silent() || m.env().prompts == nullptr) return;
  std::string middle;
  if (code == err::kSharingViolation || code == err::kLockViolation) {
    middle = Phrase(6);
  } else if (code == err::kDiskFull) {
    middle = Phrase(4);
  } else {
    middle = Phrase(7) + " " + std::to_string(code);
  }
  m.env().prompts->Show(Phrase(10) + " " + middle + " " + Phrase(11), Phrase(5),
                        PromptIcon::kError, PromptButtons::kOk);
}

bool TWMCopyAction::WriteToReadme() {
  TWMActionManager& m = *rActionManager();
  std::vector<std::string>& lines = m.ReadmeLines();
  for (const auto& [key, value] : m.ImportRegister().ReadSectionValues("ENVIROMENT_FOLDERS")) {
    if (EqualsIgnoreCase(key, "PATH_TO_GAME")) {
      lines.push_back(SetStringTemplate(Phrase(1), "%14%", "\"" + Phrase(2) + Phrase(14) + "\""));
    } else {
      const std::string label = m.Phrase(m.EnVarPath(key).phrase);
      const std::string text =
          SetStringTemplate(Phrase(16), "%14%", "\"" + Phrase(2) + label + "\"");
      lines.push_back(SetStringTemplate(text, "%15%", value));
    }
  }
  lines.push_back("");
  lines.push_back(Phrase(15));
  return true;
}

}  // namespace quillon
