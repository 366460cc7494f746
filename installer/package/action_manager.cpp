/*
 * Implements the manager's setup and teardown, the properties that fan out to the data blocks, the
 * package-reading services components use, folder creation, the environment-folder table, and the
 * uninstaller's deletion of itself. Every read goes through package_, and the first failure is
 * kept in package_status_ through FailPackage. Most reads also call SetFailed, so the run rolls
 * back. ReadBlock records a failure without marking the run failed or counting progress.
 */
#include "installer/package/action_manager.h"

#include <algorithm>

#include "installer/package/format.h"
#include "installer/package/manager_phrases.h"
#include "installer/util/byte_reader.h"
#include "installer/util/path.h"

namespace quillon {

TWMActionManager::TWMActionManager(const Env& env) : env_(env) {
  SetLangList(ManagerLangList());
  description_store_ = std::make_unique<TSPMemIniFile>(env_.files, "data.config");
  import_register_ = std::make_unique<TSPMemIniFile>(env_.files, "data.ini");
  separator_ = std::string(61, '-');
  EnVarInit();
}

TWMActionManager::~TWMActionManager() {
  CloseUninstaller();
  package_.reset();
  // Only an uninstaller run (Installator false) that completed and is not silent deletes itself.
  if (!Installator && completed_ && !silent_) DeleteSelfAfterExit();
}

void TWMActionManager::wCurrentLanguage(const std::string& value) {
  // Setting the same language again does not re-run SetLanguage on the data blocks.
  if (value == current_language_) return;
  current_language_ = value;
  for (TWMAction* block : data_blocks_) block->SetLanguage();
}

void TWMActionManager::wGamePath(const std::string& value) {
  // Clearing the path skips OnSetAccount.
  if (value.empty()) {
    game_path_.clear();
    return;
  }
  game_path_ = path::WithTrailingSeparator(value);
  if (OnSetAccount) {
    std::string w_path, w_data;
    // The handler fills one path/data pair, and every data block receives the same pair.
    OnSetAccount(this, w_path, w_data);
    for (TWMAction* block : data_blocks_) block->SetAccount(w_path, w_data);
  }
}

void TWMActionManager::AddAction(TWMAction* item, bool is_data_block) {
  (is_data_block ? data_blocks_ : actions_).push_back(item);
}

void TWMActionManager::Action(TObject* sender, const std::string& headline,
                              const std::string& detail) {
  if (OnAction) OnAction(sender, headline, detail);
}

void TWMActionManager::LeaveChangedSinceInstall(TObject* sender, const std::string& what,
                                                const std::string& kept_original) {
  std::string line = what + " was changed since the install and was left as it is";
  if (!kept_original.empty()) line += "; its original was kept as " + kept_original;
  Action(sender, line, "");
  NoteChangedSinceInstall();
}

void TWMActionManager::wProgress(std::uint64_t n) {
  Progress += n;
  // Progress accumulates even before a total is known; only the event waits for a non-zero total.
  if (progress_total_ != 0 && OnProgress) OnProgress(this);
}

bool TWMActionManager::ReadPackage(void* buffer, std::size_t size) {
  if (!ReadBlock(buffer, size)) {
    SetFailed();
    return false;
  }
  // Progress counts only bytes actually read.
  wProgress(size);
  return true;
}

bool TWMActionManager::ReadPackageU32(std::uint32_t* value) {
  std::uint8_t bytes[4];
  if (!ReadPackage(bytes, sizeof bytes)) return false;
  *value = ByteReader(bytes).U32();
  return true;
}

CopyResult TWMActionManager::CopyPackage(File& out, std::size_t size,
                                         std::vector<std::uint8_t>& buffer) {
  // Without a package nothing is copied, and no failure is recorded or marked.
  if (!package_) return {0, err::kInvalidHandle, err::kSuccess};
  CopyResult result = package_->CopyTo(out, size, buffer);
  if (result.read != err::kSuccess) {
    FailRead(result.read);
  } else if (result.write == err::kSuccess && result.copied != size) {
    FailPackage(Status::Corruption("the package ends before the data it announces"));
    result.read = err::kHandleEof;
  }
  if (result.read != err::kSuccess) SetFailed();
  // Bytes copied before a failure still count toward progress.
  wProgress(result.copied);
  return result;
}

bool TWMActionManager::SkipPackage(std::uint64_t size) {
  if (!package_) return false;
  const std::uint64_t target = package_->Position() + size;
  // E.g. position 1000, size 500, file size 1200: the target 1500 fails before any seek.
  if (target > file_size_ || package_->Seek(target) != err::kSuccess) {
    FailPackage(Status::Corruption("the package ends before the data it announces"));
    SetFailed();
    return false;
  }
  wProgress(size);
  return true;
}

File* TWMActionManager::ClaimPackageRange(std::uint64_t size, std::uint64_t* offset) {
  // Only a file that supports concurrent reads can be shared with another thread.
  if (!package_ || !package_->ConcurrentReads()) return nullptr;
  const std::uint64_t start = package_->Position();
  // Written as a subtraction so start + size cannot overflow; checking size first keeps file_size_
  // - size from wrapping.
  if (size > file_size_ || start > file_size_ - size) return nullptr;
  // Moving past the range makes the records that follow read after it.
  if (package_->Seek(start + size) != err::kSuccess) return nullptr;
  *offset = start;
  return package_.get();
}

bool TWMActionManager::ReadBlock(void* buffer, std::size_t size) {
  if (!package_) return false;
  std::size_t got = 0;
  const ErrorCode e = package_->Read(buffer, size, &got);
  if (e != err::kSuccess) {
    FailRead(e);
    return false;
  }
  // A short read without an error means the package is truncated.
  if (got != size) {
    FailPackage(Status::Corruption("the package ends before the data it announces"));
    return false;
  }
  return true;
}

void TWMActionManager::FailPackage(const Status& status) {
  // Only the first failure is kept; later ones are dropped.
  if (package_status_.ok()) package_status_ = status;
}

void TWMActionManager::FailRead(ErrorCode e) {
  FailPackage(Status::IOError("cannot read the package: " + DescribeError(e), e));
}

// Creates each ancestor folder in turn. For "C:\Games\Mods", the prefix "C:" (ending in ':') is
// skipped, then "C:\Games" and "C:\Games\Mods" are made if missing. A doubled separator is skipped
// because the prefix already ends in one. An empty path fails.
bool TWMActionManager::RelativeForceDir(const std::string& folder) {
  if (folder.empty()) return false;
  FileSystem& fs = *env_.files;
  const std::string full = path::WithTrailingSeparator(folder);
  std::string prefix;
  for (std::size_t i = 0; i < full.size(); ++i) {
    if (path::IsSeparator(full[i]) && !prefix.empty() && prefix.back() != ':' &&
        !path::IsSeparator(prefix.back())) {
      if (!fs.DirectoryExists(prefix)) {
        // A file of that name is no folder to put anything in; a folder made meanwhile is.
        const ErrorCode e = fs.CreateDirectory(prefix);
        if (e != err::kSuccess && !(e == err::kAlreadyExists && fs.DirectoryExists(prefix))) {
          return false;
        }
      }
    }
    prefix += full[i];
  }
  return true;
}

// The documents folder is created by the action that puts something there (ChDirToGame), not
// here: an install that writes nothing into it must not leave it behind.
void TWMActionManager::EnVarInit() {
  std::string documents;
  if (env_.shell) env_.shell->GetKnownFolder(KnownFolder::kDocuments, &documents);
  // Only the first slot is filled; without a shell the path stays empty, and the folder then
  // resolves to the game folder.
  environment_folders_[0] = {"DOCUMENTS", documents, 24};
}

EnVarEntry TWMActionManager::EnVarPath(const std::string& name) const {
  // The name must match exactly, including case.
  if (name == environment_folders_[0].name) return environment_folders_[0];
  return {};
}

std::uint32_t TWMActionManager::FileSize(const std::string& file) {
  std::unique_ptr<File> handle;
  if (env_.files->Open(file, OpenMode::kRead, &handle) != err::kSuccess) return 0;
  std::uint64_t size = 0;
  if (handle->Size(&size) != err::kSuccess) return 0;
  // Answers 0 for a file that cannot be opened or sized, and caps larger sizes at UINT32_MAX.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(size, UINT32_MAX));
}

bool TWMActionManager::WritingUninstaller() const {
  // All four conditions must hold; closing the uninstaller alone stops the writing.
  return Installator && AutoInstall && create_uninstaller_ && uninstaller_ != nullptr;
}

void TWMActionManager::CloseUninstaller() {
  // Closing hands the bytes to the system like every other file the run writes; forcing them to
  // disk here alone would only slow the install down.
  uninstaller_.reset();
}

void TWMActionManager::DeleteSelfAfterExit() {
  // Without process or system services, or without COMSPEC, the uninstaller stays on disk.
  if (!env_.processes || !env_.system) return;
  const std::string comspec = env_.system->GetEnvironment("COMSPEC");
  if (comspec.empty()) return;
  // The path reaches the command interpreter only through an environment variable, expanded
  // once inside quotes, so no character of it ("%", "&", "^") can change the command. The
  // service folder goes too when the uninstaller was the last thing in it ("rmdir" without /s
  // leaves a folder that holds anything).
  const std::string self = env_.system->ModulePath();
  const std::string folder = path::WithoutTrailingSeparator(path::Directory(self));
  // The ping gives this process time to exit before del runs on its file.
  std::string command = " /c ping -n 2 localhost > nul & del /F \"%QUILLON_UNINSTALLER%\"";
  std::vector<std::pair<std::string, std::string>> variables = {{"QUILLON_UNINSTALLER", self}};
  // The folder is removed only when its own name marks it as a service folder.
  if (path::IsInServiceFolder(path::FileName(folder))) {
    command += " & rmdir \"%QUILLON_SERVICE_FOLDER%\" 2> nul";
    variables.push_back({"QUILLON_SERVICE_FOLDER", folder});
  }
  env_.processes->StartHiddenWithEnvironment(comspec, command, variables);
}

}  // namespace quillon
