#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "installer/package/action.h"
#include "installer/package/lang_source.h"
#include "installer/package/mem_ini_file.h"
#include "installer/package/record_layout.h"
#include "installer/platform/env.h"
#include "installer/util/status.h"

namespace quillon {

// One entry of the environment-folder table: a name a package may use as a target folder.
struct EnVarEntry {
  std::string name;
  std::string path;
  int phrase = 0;
};

using TActionEvent =
    std::function<void(TObject* sender, const std::string& wPath, const std::string& wData)>;
using TSetAccountEvent = std::function<void(TObject* sender, std::string& wPath, std::string& wData)>;

// Owns the open package and runs it: loads the data blocks, runs the action records in package
// order, writes the uninstaller while installing, rolls a failed install back through that
// uninstaller, and in manual mode writes a readme instead of touching the game.
class TWMActionManager : public TWMLangSource {
 public:
  explicit TWMActionManager(const Env& env);
  ~TWMActionManager() override;
  TWMActionManager(const TWMActionManager&) = delete;
  TWMActionManager& operator=(const TWMActionManager&) = delete;

  // --- published properties -------------------------------------------------------------------
  const std::string& rFileName() const { return file_name_; }
  void wFileName(std::string value) { file_name_ = std::move(value); }
  const std::string& rCurrentLanguage() const { return current_language_; }
  void wCurrentLanguage(const std::string& value);
  const std::string& rGamePath() const { return game_path_; }
  void wGamePath(const std::string& value);
  bool AutoInstall = true;

  TNotifyEvent OnError;
  TNotifyEvent OnFinish;
  TNotifyEvent OnProgress;
  TSetAccountEvent OnSetAccount;
  TActionEvent OnAction;
  // Lets the window process pending messages during long copies (there is no worker thread).
  std::function<void()> OnProcessMessages;

  // --- the run --------------------------------------------------------------------------------
  void AddAction(TWMAction* item, bool is_data_block);
  // Reads the data block section. A failure (nothing loaded; PackageStatus() keeps it for the
  // run) when the file cannot be opened or its package is malformed.
  [[nodiscard]] Status LoadData();
  void Start();
  // Finishes the uninstaller being written (final count and trailer) and closes it.
  void Reverse();
  void PrepareReadme();
  void FinalizeReadme();

  // --- services for the components ------------------------------------------------------------
  void wProgress(std::uint64_t n);
  // Reads exactly `size` bytes of the action section through wProgress. False when the package
  // ends early or cannot be read; the run is then marked failed (PackageError() says why).
  [[nodiscard]] bool ReadPackage(void* buffer, std::size_t size);
  // ReadPackage of a little-endian u32 (a count).
  [[nodiscard]] bool ReadPackageU32(std::uint32_t* value);
  // Copies `size` bytes of the action section to `out` through wProgress. A package that ends
  // early or cannot be read fails the run as ReadPackage does (result.read); a failed write is
  // left to the caller to report (result.write).
  [[nodiscard]] CopyResult CopyPackage(File& out, std::size_t size,
                                       std::vector<std::uint8_t>& buffer);
  // Skips `size` bytes of the action section through wProgress.
  [[nodiscard]] bool SkipPackage(std::uint64_t size);
  // Hands the next `size` bytes of the action section to another thread: the package and their
  // offset, skipped here without progress (the caller adds it through wProgress as the bytes are
  // copied). Null, with nothing moved, when the package cannot be read by a second thread or
  // does not hold the range.
  File* ClaimPackageRange(std::uint64_t size, std::uint64_t* offset);
  // A read of a claimed range failed: fails the run as a failing ReadPackage does.
  void FailClaimedRead(ErrorCode e) {
    FailRead(e);
    SetFailed();
  }
  // Reads exactly `size` bytes of a data block record (LoadData); no progress.
  [[nodiscard]] bool ReadBlock(void* buffer, std::size_t size);

  [[nodiscard]] bool RelativeForceDir(const std::string& path);
  void EnVarInit();
  EnVarEntry EnVarPath(const std::string& name) const;
  std::uint32_t FileSize(const std::string& path);
  std::string Phrase(int n) const { return LangPhrase(n, current_language_); }
  void ProcessMessages() {
    if (OnProcessMessages) OnProcessMessages();
  }
  // Raises OnAction with `sender`.
  void Action(TObject* sender, const std::string& headline, const std::string& detail);

  // The uninstaller being written (null when this run writes none). Reverse records are
  // appended to it through a ReverseRecordWriter.
  File* UninstallerFile() { return uninstaller_.get(); }
  bool WritingUninstaller() const;

  // State that components share within one run (an install, an uninstall or a rollback), under
  // a key of their choosing; every run starts without any. The type of a key never changes.
  template <typename T>
  T& RunState(const std::string& key) {
    std::shared_ptr<void>& slot = run_state_[key];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  // Work an uninstall leaves to the end of its run (when every record ran), done newest first:
  // undoing edits in the reverse order of the changes lets each undo meet the file as its own
  // change left it, whatever records came between.
  void DeferUndo(std::function<void()> undo) { deferred_undos_.push_back(std::move(undo)); }

  // Marks the run failed and asks for the rollback, as a failing action does.
  void SetFailed() {
    failed_ = true;
    rollback_request_ = true;
  }

  // This pass undoes the run's own changes after a failure (it meets the files as the run left
  // them, so the uninstall's checks on them do not apply).
  bool RollingBack() const { return rolling_back_; }
  // An uninstall found a file that changed since the install and left it as it is (its
  // original, where there is one, kept beside it), or could not undo an edit of a file.
  void NoteChangedSinceInstall() { ++changed_since_install_; }
  // Tells the log that `what` changed since the install and stays as it is, with the name its
  // original was kept under when there is one, and notes it for the run's summary.
  void LeaveChangedSinceInstall(TObject* sender, const std::string& what,
                                const std::string& kept_original = "");
  std::uint32_t ChangedSinceInstall() const { return changed_since_install_; }
  // A step of an uninstall failed (a locked or unreadable file); the uninstall goes on with the
  // others, ends failed and keeps the uninstaller, whose next run finishes the rest.
  void NoteUndoFailed() { ++undo_failures_; }
  std::uint32_t UndoFailures() const { return undo_failures_; }

  // --- state ----------------------------------------------------------------------------------
  bool Installator = true;
  std::uint64_t Progress = 0;
  std::uint64_t ProgressTotal() const { return progress_total_; }

  bool Failed() const { return failed_; }
  bool RollbackRequest() const { return rollback_request_; }
  bool Busy() const { return busy_; }
  bool Completed() const { return completed_; }
  void SetCompleted(bool value) { completed_ = value; }
  bool Silent() const { return silent_; }
  void SetSilent(bool value) { silent_ = value; }
  bool CreatingUninstaller() const { return create_uninstaller_; }
  void SetCreatingUninstaller(bool value) { create_uninstaller_ = value; }
  const std::string& UninstallerPath() const { return uninstaller_path_; }
  void SetUninstallerPath(std::string value) { uninstaller_path_ = std::move(value); }
  const std::string& GameName() const { return game_name_; }
  void SetGameName(std::string value) { game_name_ = std::move(value); }

  std::uint32_t ModType = 0;
  std::uint32_t ModNumber = 0;
  std::uint32_t GameNumber = 0;
  bool Published = false;
  std::string DescriptionText;

  // Why LoadData or Start stopped on a package that cannot be opened, read or trusted: its kind
  // (not found, I/O error, corruption) and message; ok when nothing went wrong.
  const Status& PackageStatus() const { return package_status_; }
  const std::string& PackageError() const { return package_status_.message(); }

  TSPMemIniFile& DescriptionStore() { return *description_store_; }
  TSPMemIniFile& ImportRegister() { return *import_register_; }
  std::vector<std::string>& ReadmeLines() { return readme_lines_; }
  std::vector<std::string>& BackedUpList() { return backed_up_; }
  const std::set<std::string>& ExecutedList() const { return executed_; }
  const std::vector<TWMAction*>& DataBlocks() const { return data_blocks_; }
  const std::vector<TWMAction*>& Actions() const { return actions_; }
  std::uint32_t DataBlockCount() const { return data_block_count_; }
  std::uint32_t ActionCount() const { return action_count_; }
  std::uint32_t DataOffset() const { return data_offset_; }
  std::uint32_t SignatureSize() const { return signature_size_; }
  std::uint64_t PackageFileSize() const { return file_size_; }
  File* PackageFile() { return package_.get(); }
  const Env& env() const { return env_; }
  const std::string& SeparatorLine() const { return separator_; }

  // Writing the uninstaller.
  ErrorCode WriteBaseProgramm(File& out);
  ErrorCode WriteDataHeaderProgramm(File& out);
  ErrorCode WriteOffsetToData(File& out);

 private:
  bool LoadSections();
  bool ReadOffset();
  bool ValidateSection(bool data_blocks, std::uint32_t count);
  // Checks the trailer's checksum against the file; the action section must have been walked.
  bool VerifyChecksum();
  // Measures the action section that follows the data blocks and verifies the checksum; the
  // position stays.
  bool CheckWholePackage();
  // Measures the record at the package's position and finds the component that runs it, leaving
  // the position where it was. Null (PackageError() says why) when either fails.
  TWMAction* ClaimRecord(bool data_block, RecordInfo* info);
  bool LoadBlock(std::uint32_t index);
  // Runs one step of a component; an exception from it fails the run (false) and goes no
  // further.
  bool RunComponent(TWMAction& component, void (TWMAction::*step)());
  // Keeps the first failure of a run.
  void FailPackage(const Status& status);
  // An I/O error of the package file.
  void FailRead(ErrorCode e);
  bool OpenUninstaller();
  // Why the uninstaller cannot be written where it is to go ("" when it can).
  std::string UninstallerPlaceProblem();
  // The box that says the uninstaller cannot be written, with the system's code (none when
  // silent).
  void ShowUninstallerError(ErrorCode e);
  // Writes the final count and the trailer; the file stays open.
  ErrorCode CompleteUninstaller();
  // How one pass over a package's records ended.
  enum class PassEnd { kEnded, kRollBack, kAbandoned };
  PassEnd RunPass(bool* finished);
  std::string SwitchToRollback();
  bool CheckActionSection();
  bool PrepareOutputs();
  std::uint32_t BeginActionSection();
  void SealUninstaller();
  bool RunRecords(std::uint32_t count);
  void EndRun(bool finished, const std::string& rollback_source);
  void AddReadmeSteps();
  void ReportUninstallOutcome();
  bool RemoveEmptyFolders(const std::string& folder);
  void DeleteSelfAfterExit();
  void CloseUninstaller();

  friend class ReverseRecordWriter;
  void CountReverseRecord() { ++action_count_; }

  Env env_;
  std::string file_name_;
  std::string current_language_;
  std::string game_path_;
  std::string game_name_;
  std::string uninstaller_path_;
  std::string separator_;

  std::vector<TWMAction*> data_blocks_;
  std::vector<TWMAction*> actions_;
  std::set<std::string> executed_;
  std::vector<std::string> backed_up_;
  std::vector<std::string> readme_lines_;
  std::unique_ptr<TSPMemIniFile> description_store_;
  std::unique_ptr<TSPMemIniFile> import_register_;
  EnVarEntry environment_folders_[3];

  std::unique_ptr<File> package_;
  std::uint32_t data_offset_ = 0;
  std::uint64_t file_size_ = 0;
  std::uint32_t signature_size_ = 0;
  std::uint32_t data_block_count_ = 0;
  std::uint64_t progress_total_ = 0;
  std::uint64_t section_end_ = 0;  // where the section walked last ends
  Status package_status_;

  std::map<std::string, std::shared_ptr<void>> run_state_;

  std::unique_ptr<File> uninstaller_;
  std::uint64_t count_position_ = 0;
  std::uint32_t action_count_ = 0;
  std::vector<std::function<void()>> deferred_undos_;

  bool busy_ = false;
  bool completed_ = true;
  bool failed_ = false;
  bool rollback_request_ = false;
  bool silent_ = false;
  bool create_uninstaller_ = false;
  bool rolling_back_ = false;
  bool checksum_verified_ = false;  // for the package file open now
  std::uint32_t changed_since_install_ = 0;
  std::uint32_t undo_failures_ = 0;
};

}  // namespace quillon
