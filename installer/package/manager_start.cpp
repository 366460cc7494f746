// Running the package: install, uninstall, rollback, and the uninstaller being written.
#include <algorithm>

#include "installer/package/action_manager.h"
#include "installer/package/format.h"
#include "installer/package/package_checksum.h"
#include "installer/package/record_layout.h"
#include "installer/util/byte_reader.h"
#include "installer/util/bytes.h"
#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

// Game 1 keeps its mods in version folders; uninstalling leaves their emptied text folders.
constexpr const char* kVersionTextFolders[] = {
    "res_mods\\0.8.4\\text", "res_mods\\0.8.5\\text", "res_mods\\0.8.6\\text",
    "res_mods\\0.8.7\\text", "res_mods\\0.8.8\\text", "res_mods\\0.8.9\\text",
    "res_mods\\0.9.0\\text", "res_mods\\0.9.1\\text", "res_mods\\0.9.2\\text",
    "res_mods\\0.9.3\\text", "res_mods\\0.9.4\\text", "res_mods\\0.9.5\\text",
    "res_mods\\0.8.10\\text"};

}  // namespace

ErrorCode TWMActionManager::WriteBaseProgramm(File& out) {
  if (!package_) return err::kInvalidHandle;
  const std::uint64_t resume = package_->Position();
  ErrorCode e = package_->Seek(0);
  if (e == err::kSuccess) {
    std::vector<std::uint8_t> buffer;
    const CopyResult copied = package_->CopyTo(out, data_offset_, buffer);
    e = copied.read != err::kSuccess    ? copied.read
        : copied.write != err::kSuccess ? copied.write
        : copied.copied != data_offset_ ? err::kHandleEof
                                        : err::kSuccess;
  }
  const ErrorCode seek = package_->Seek(resume);
  return e != err::kSuccess ? e : seek;
}

ErrorCode TWMActionManager::WriteDataHeaderProgramm(File& out) {
  // The count is that of the blocks written, so the uninstaller's framing always matches it.
  const std::uint64_t count_position = out.Position();
  std::uint8_t u32[4];
  StoreU32(u32, data_block_count_);
  if (ErrorCode e = out.Write(u32, 4); e != err::kSuccess) return e;
  std::uint32_t written = 0;
  for (TWMAction* block : data_blocks_) {
    const std::uint32_t size = block->GetDataSize();
    if (size == 0) continue;
    std::vector<std::uint8_t> data(size);
    block->GetData(data.data());
    std::uint8_t header[format::kRecordHeaderSize];
    header[0] = format::kDataBlockLetter;
    StoreU32(header + 1, block->IdNum());
    if (ErrorCode e = out.Write(header, sizeof header); e != err::kSuccess) return e;
    if (ErrorCode e = out.Write(data.data(), data.size()); e != err::kSuccess) return e;
    ++written;
  }
  if (written != data_block_count_) {
    const std::uint64_t end = out.Position();
    StoreU32(u32, written);
    if (ErrorCode e = out.Seek(count_position); e != err::kSuccess) return e;
    if (ErrorCode e = out.Write(u32, 4); e != err::kSuccess) return e;
    if (ErrorCode e = out.Seek(end); e != err::kSuccess) return e;
  }
  return err::kSuccess;
}

ErrorCode TWMActionManager::WriteOffsetToData(File& out) {
  if (Status s = AppendChecksumBlock(out, data_offset_); !s) {
    return s.code() != 0 ? s.code() : err::kWriteFault;
  }
  if (signature_size_ == 0) return err::kSuccess;
  // The uninstaller keeps the installer's PE header, which still announces a certificate table
  // of this size at the end of the file; a zero block of the same size keeps the package's end
  // where that header implies.
  std::uint8_t u32[4];
  StoreU32(u32, data_offset_);
  const std::vector<std::uint8_t> zeros(signature_size_, 0);
  if (ErrorCode e = out.Write(zeros.data(), zeros.size()); e != err::kSuccess) return e;
  return out.Write(u32, 4);
}

ErrorCode TWMActionManager::CompleteUninstaller() {
  if (!uninstaller_) return err::kInvalidHandle;
  File& out = *uninstaller_;
  std::uint64_t end = 0;
  std::uint8_t u32[4];
  StoreU32(u32, action_count_);
  ErrorCode e = out.Size(&end);
  // When the placeholder itself could not be written, the records start after its place.
  end = std::max(end, count_position_ + 4);
  if (e == err::kSuccess) e = out.Seek(count_position_);
  if (e == err::kSuccess) e = out.Write(u32, 4);
  if (e == err::kSuccess) e = out.Seek(end);
  if (e == err::kSuccess) e = WriteOffsetToData(out);
  return e;
}

void TWMActionManager::Reverse() {
  if (!uninstaller_) return;
  CompleteUninstaller();
  CloseUninstaller();
}

void TWMActionManager::ShowUninstallerError(ErrorCode e) {
  if (silent_ || !env_.prompts) return;
  env_.prompts->Show(Phrase(7) + " " + Phrase(8) + " " + Phrase(9) + " " + std::to_string(e),
                     Phrase(6), PromptIcon::kError, PromptButtons::kOk);
}

// The uninstaller records the game folder in a fixed field and lives in its service folder; a
// folder it cannot record, or a service folder that leads elsewhere, would leave an install no
// uninstaller can find or one written outside the game folder.
std::string TWMActionManager::UninstallerPlaceProblem() {
  if (game_path_.size() >= format::kTextFieldSize) {
    return "the game folder's path is longer than an uninstaller can record (" +
           std::to_string(format::kTextFieldSize - 1) + " bytes); nothing was changed";
  }
  FileSystem& fs = *env_.files;
  const std::string game = path::WithoutTrailingSeparator(game_path_);
  if (game.empty() || uninstaller_path_.size() <= game_path_.size() ||
      !EqualsIgnoreCase(uninstaller_path_.substr(0, game_path_.size()), game_path_)) {
    return "";
  }
  const std::string link_problem =
      "the uninstaller's place " + uninstaller_path_ +
      " leads through a symbolic link or junction outside the game folder; nothing was changed";
  if (fs.IsLink(uninstaller_path_)) return link_problem;
  std::string resolved_game, resolved_folder;
  if (fs.ResolveLinks(game, &resolved_game) != err::kSuccess ||
      fs.ResolveLinks(path::Directory(uninstaller_path_), &resolved_folder) != err::kSuccess ||
      !path::IsInside(resolved_folder, resolved_game)) {
    return link_problem;
  }
  return "";
}

bool TWMActionManager::OpenUninstaller() {
  if (const std::string problem = UninstallerPlaceProblem(); !problem.empty()) {
    Action(this, problem, "");
    ShowUninstallerError(err::kAccessDenied);
    return false;
  }
  std::unique_ptr<File> out;
  ErrorCode e = env_.files->Open(uninstaller_path_, OpenMode::kCreate, &out);
  if (e == err::kSuccess) e = WriteBaseProgramm(*out);
  if (e == err::kSuccess) e = WriteDataHeaderProgramm(*out);
  if (e != err::kSuccess) {
    if (out) {
      out.reset();
      env_.files->DeleteFile(uninstaller_path_);
    }
    ShowUninstallerError(e);
    return false;
  }
  uninstaller_ = std::move(out);
  action_count_ = 0;
  return true;
}

// A run is one pass over the package's records. When it fails with a rollback requested, the
// uninstaller written so far is sealed and becomes the package of a second pass, which undoes
// what the first one did.
void TWMActionManager::Start() {
  Action(this, Phrase(Installator ? 17 : 19), "");
  busy_ = true;
  rolling_back_ = false;
  changed_since_install_ = 0;
  undo_failures_ = 0;
  std::string rollback_source;  // the uninstaller a rollback runs, once it does
  bool finished = false;        // every record of the package in hand ran

  while (true) {
    run_state_.clear();
    if (failed_ && rollback_request_) rollback_source = SwitchToRollback();
    rollback_request_ = false;
    switch (RunPass(&finished)) {
      case PassEnd::kAbandoned:
        return;
      case PassEnd::kEnded:
        EndRun(finished, rollback_source);
        return;
      case PassEnd::kRollBack:
        Action(this, Phrase(16), "");
        Reverse();
        break;
    }
  }
}

// Makes the uninstaller of the failed pass the package in hand; the run stays failed.
std::string TWMActionManager::SwitchToRollback() {
  const std::string source = uninstaller_path_;
  file_name_ = source;
  completed_ = false;
  // An uninstaller that cannot be loaded leaves no package in hand: the pass reports why.
  (void)LoadData();
  Installator = false;
  failed_ = true;
  rolling_back_ = true;
  Action(this, "", "");
  return source;
}

TWMActionManager::PassEnd TWMActionManager::RunPass(bool* finished) {
  if (!package_) {
    failed_ = true;
    Action(this, package_status_.ok() ? "cannot open " + file_name_ : package_status_.message(),
           "");
    return PassEnd::kEnded;
  }
  if (!CheckActionSection()) return PassEnd::kEnded;
  if (!PrepareOutputs()) return PassEnd::kAbandoned;
  const std::uint32_t count = BeginActionSection();

  if (!(failed_ && rollback_request_)) *finished = RunRecords(count);
  if (*finished && uninstaller_) SealUninstaller();
  if (failed_ && rollback_request_ && uninstaller_) return PassEnd::kRollBack;
  // A failure with no uninstaller of this run to roll back through stops here: whatever file
  // lies at the uninstaller path belongs to an earlier install and must not run.
  rollback_request_ = false;
  return PassEnd::kEnded;
}

// A damaged action section stops the run before anything is written.
bool TWMActionManager::CheckActionSection() {
  const std::uint64_t section_start = package_->Position();
  std::uint8_t count_bytes[4];
  if (ReadBlock(count_bytes, 4) && ValidateSection(false, ByteReader(count_bytes).U32()) &&
      (checksum_verified_ || VerifyChecksum()) &&
      package_->Seek(section_start) == err::kSuccess) {
    return true;
  }
  failed_ = true;
  Action(this, package_status_.message(), "");
  if (OnError) OnError(this);
  return false;
}

// The manual folder, the uninstaller and the readme the records write into. False when the
// uninstaller cannot be made: nothing was changed, but the run did not happen.
bool TWMActionManager::PrepareOutputs() {
  if (!AutoInstall) {
    const std::string folder = rGamePath() + path::RemoveExtensionOnce(path::FileName(file_name_));
    wGamePath(folder);
    // A folder that cannot be made fails the first write into it, with that action's error.
    if (!env_.files->DirectoryExists(folder)) (void)RelativeForceDir(folder);
  }
  if (Installator && AutoInstall && create_uninstaller_ && !OpenUninstaller()) {
    failed_ = true;
    return false;
  }
  if (!AutoInstall) PrepareReadme();
  return true;
}

// Reads the record count and reserves the uninstaller's count, filled in once known.
std::uint32_t TWMActionManager::BeginActionSection() {
  std::uint8_t count_bytes[4] = {};
  // The section was measured before; a read that fails now runs no record and fails the run.
  if (!ReadBlock(count_bytes, 4)) SetFailed();
  const std::uint32_t count = ByteReader(count_bytes).U32();
  if (uninstaller_) {
    count_position_ = uninstaller_->Position();
    const std::uint8_t zero[4] = {0, 0, 0, 0};
    if (uninstaller_->Write(zero, 4) != err::kSuccess) SetFailed();
  }
  progress_total_ = file_size_ - package_->Position() - signature_size_;
  return count;
}

// An uninstaller that cannot be completed could not undo this install later: the run fails and
// rolls back now, while its records are still in reach.
void TWMActionManager::SealUninstaller() {
  if (const ErrorCode e = CompleteUninstaller(); e != err::kSuccess) {
    ShowUninstallerError(e);
    if (OnError) OnError(this);
    SetFailed();
  } else {
    CloseUninstaller();
  }
}

bool TWMActionManager::RunRecords(std::uint32_t count) {
  for (std::uint32_t i = 0; i < count; ++i) {
    // Each record is one set of changes: the first action that claims it runs it, once.
    RecordInfo info;
    TWMAction* action = ClaimRecord(false, &info);
    std::uint8_t header[format::kRecordHeaderSize];
    if (action == nullptr || !ReadPackage(header, sizeof header)) {
      SetFailed();
      return false;
    }
    if (!RunComponent(*action, &TWMAction::InstallMod)) {
      SetFailed();
      Action(this, package_status_.message(), "");
      if (OnError) OnError(this);
      return false;
    }
    if (failed_ && rollback_request_) return false;
    executed_.insert(info.id);

    // Whatever the action consumed, the next record starts where the framing says.
    const std::uint64_t record_end = info.offset + info.size;
    if (package_->Position() != record_end) {
      if (package_->Position() < record_end) wProgress(record_end - package_->Position());
      if (package_->Seek(record_end) != err::kSuccess) {
        FailPackage(Status::IOError("cannot read " + file_name_));
        SetFailed();
        return false;
      }
    }
  }
  return true;
}

void TWMActionManager::EndRun(bool finished, const std::string& rollback_source) {
  if (finished) {
    for (auto it = deferred_undos_.rbegin(); it != deferred_undos_.rend(); ++it) (*it)();
  }
  deferred_undos_.clear();
  if (finished) {
    if (AutoInstall) {
      for (TWMAction* action : actions_) action->BeforeInstall();
    } else {
      AddReadmeSteps();
    }
  }
  if (uninstaller_) Reverse();
  if (!AutoInstall && finished) FinalizeReadme();
  package_.reset();
  for (TWMAction* block : data_blocks_) block->Finish();
  busy_ = false;

  // An uninstaller whose rollback ran to the end has undone everything it recorded; left
  // behind, it would stop the next install from writing a fresh one. One whose rollback stopped
  // early still holds originals and stays.
  if (finished && !rollback_source.empty()) {
    env_.files->DeleteFile(rollback_source);
    Action(this, Phrase(25), "");
  }
  if (!Installator && !rolling_back_) ReportUninstallOutcome();

  if (!Installator && GameNumber == 1) {
    for (const char* folder : kVersionTextFolders) {
      const std::string full = game_path_ + folder;
      if (env_.files->DirectoryExists(full)) RemoveEmptyFolders(full);
    }
  }
  if (OnFinish) OnFinish(this);
}

// What an uninstall could not undo is said in the log; a step that failed fails the run, so that
// the uninstaller stays for another run.
void TWMActionManager::ReportUninstallOutcome() {
  if (changed_since_install_ != 0) {
    Action(this,
           std::to_string(changed_since_install_) +
               " change(s) were not undone: the files changed since the install were left as "
               "they are (originals kept beside them as \".original\")",
           "");
  }
  if (undo_failures_ != 0) {
    Action(this,
           std::to_string(undo_failures_) +
               " change(s) could not be undone now; the uninstaller was kept: run it again to "
               "finish",
           "");
    failed_ = true;
  }
}

bool TWMActionManager::RemoveEmptyFolders(const std::string& folder) {
  if (folder.empty()) return false;
  std::vector<DirEntry> entries;
  if (env_.files->List(folder, &entries) != err::kSuccess) return false;
  std::size_t count = 0;
  for (const DirEntry& entry : entries) {
    ++count;
    if (entry.is_directory && RemoveEmptyFolders(path::Join(folder, entry.name))) --count;
  }
  if (count != 0) return false;
  return env_.files->RemoveDirectory(folder) == err::kSuccess;
}

}  // namespace quillon
