#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "installer/actions/background_copy.h"
#include "installer/package/action.h"
#include "installer/package/file_entry.h"
#include "installer/platform/errors.h"

namespace quillon {

// N1: puts the files a package carries into the game folder (or an environment folder such as
// the documents folder). Installing automatically it first saves what it is about to change
// into the uninstaller: an N1 record with the original for a replaced file, an N2 record for a
// created one. In manual mode it extracts the files below "<phrase 2><folder word>\" in the
// extraction folder and contributes a readme step. The uninstaller's N1 records (originals
// coming back) run through the same code.
class TWMCopyAction : public TWMAction {
 public:
  TWMCopyAction();
  ~TWMCopyAction() override;

  void InstallMod() override;
  void GetLinks() override;
  bool WriteToReadme() override;
  std::string GetDiscriptionAction() override;

  // The path fix-ups for games 4 and 9 (Counter-Strike mod folders), applied to the path of the
  // file being processed.
  void KostylCSandcss();
  // The error box for a failed copy, worded by the system error code; nothing when silent.
  void ShowErrorMessageInstall(ErrorCode code);

  // The path KostylCSandcss works on (the current file's path); public for tests.
  std::string& CurrentPath() { return path_; }

 private:
  // kProceed: go on with this file; kNext: this file is done (or skipped); kStop: end the record.
  enum class Outcome { kProceed, kNext, kStop };

  Outcome CopyFile(const FileEntry& entry);
  // Saves the target's current state into the uninstaller (once per path and run).
  Outcome SaveOriginal(const std::string& name, const std::string& target, std::uint32_t length,
                       std::uint32_t attributes);
  // Creates the folders below `base` that `relative_folder` needs, recording the new ones.
  ErrorCode MakeFolders(const std::string& base, const std::string& relative_folder);
  // Writes what the install left at `target` into the records that undo it.
  Outcome KeepStateAfterInstall(const std::string& name, const std::string& target);
  // Uninstalling: a target that no longer holds what the install left is not written over; the
  // original goes to a free name beside it (`target` becomes that name). A target that holds the
  // original already is skipped.
  Outcome CheckBeforeRestore(const std::string& name, const FileState& after,
                             std::uint32_t length, std::string* target);
  // A file is written whole: it takes the place of `replaces` (unless ""), gets `attributes`
  // (unless 0) and its state is kept for the uninstaller.
  Outcome Written(const std::string& name, const std::string& written,
                  const std::string& replaces, std::uint32_t attributes);
  // Puts the fully written `part` in the place of `target`.
  Outcome TakePlace(const std::string& name, const std::string& part, const std::string& target);
  Outcome StreamData(const std::string& name, const std::string& target, std::uint32_t length);
  // Hands a large file's bytes to a thread of their own, so that the next file's original is
  // saved meanwhile. False when that cannot be done here; `out` is then left to the caller.
  bool StartBackgroundCopy(const std::string& name, const std::string& target,
                           std::uint32_t length, std::unique_ptr<File>& out);
  // Waits for the oldest files being written in the background until at most `keep` remain
  // (pumping messages and reporting progress meanwhile); their failures are reported as failed
  // copies, oldest first.
  Outcome FinishBackgroundCopies(std::size_t keep);
  void RegisterManualStep(const std::string& env_folder);
  // A failure of the installer: log line, box, OnError, failed flag and rollback request.
  void ReportFailure(const std::string& name, ErrorCode code, const std::string& reason = "");
  // In the installer role a failure stops the record; otherwise the file's bytes are skipped so
  // that reading stays in step, and the next file follows.
  Outcome FailOrSkip(const std::string& name, ErrorCode code, std::uint64_t bytes_left,
                     const std::string& reason = "");
  // The folder that game 9 installs into, below the game folder ("cstrike\custom\<mod>").
  std::string CounterStrikeFolder(const std::string& value) const;

  struct PendingCopy {
    std::string name;
    std::string target;
    std::string target_key;  // path::ComparisonKey of the target
    std::unique_ptr<BackgroundCopy> copy;
    std::string replaces = {};  // the file `target` takes the place of once written (or "")
    std::uint32_t attributes = 0;  // given to the file once written (unless 0)
  };
  std::vector<std::uint8_t> buffer_;  // filled only where a copy goes through memory
  std::deque<PendingCopy> pending_;  // files being written in the background, oldest first
  std::string path_;    // the current file's path, after the fix-ups
  std::string folder_;  // the current file's target folder name
  std::uint32_t restored_attributes_ = 0;  // an original's own attributes, given back to it
};

}  // namespace quillon
