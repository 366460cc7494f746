#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "installer/game/img/archive_seal.h"
#include "installer/game/img/saved_ranges.h"
#include "installer/game/img_record.h"
#include "installer/package/action_manager.h"

namespace quillon {

// Puts archive files back byte for byte when an install is undone.
//
// While an install writes its uninstaller, the first time the run opens an archive file for
// changes a restore point goes into the uninstaller (the file's length then, and room for its
// seal); before any byte the file had is overwritten or cut off, those bytes go in as an
// original-bytes record; when the action closes the file, the restore point gets the seal of what
// the run left. The uninstaller meets the restore point before any other record of that file:
// when the file is still exactly as the run left it, the file is cut back to its old length, the
// original bytes are written back as their records come, and the entry-by-entry records of the
// file are passed over. When something changed the file since, those entry records put the
// entries back instead, as well as they can.
//
// Both archive actions of a run share the state, so an archive that several actions change has
// one restore point.
class ArchiveUndo {
 public:
  using ArchiveFile = ImgFileRecord::ArchiveFile;

  // `sender` names the action in log lines.
  ArchiveUndo(TWMActionManager& m, TObject* sender);

  // --- while installing (the manager writes an uninstaller) -------------------------------------
  // `full_path` was opened as `file` for changes; `archive_path` is the archive as the records
  // name it (relative to the game folder), `which` says whether `file` is its data or directory.
  Status Opened(const std::string& full_path, const std::string& archive_path, ArchiveFile which,
                File& file);
  // The guard that saves the original bytes of `file` before they change.
  img::WriteGuard Guard(const std::string& full_path, File& file);
  // Completes the restore point of `full_path` before `file` is closed; its header and directory
  // take the first `hashed_prefix` bytes.
  Status Closing(const std::string& full_path, File& file, std::uint64_t hashed_prefix);

  // --- while uninstalling --------------------------------------------------------------------
  // When `record` (just read from the package, its data not yet) is a restore point or original
  // bytes, carries it out, reading its data, and answers true; `*status` says whether it worked.
  // `full_path`: the archive's data file.
  bool Apply(const ImgFileRecord& record, const std::string& full_path, Status* status);
  // Whether this run put the file back exactly, so its entry records have nothing left to do.
  bool RestoredExactly(const std::string& file_path) const;

 private:
  struct Journal {
    std::string archive_path;
    ArchiveFile which = ArchiveFile::kData;
    img::SavedRanges saved{0};
    std::uint64_t seal_position = 0;  // where the seal lies in the uninstaller
    img::ArchiveSeal seal;            // the last one written
    // Something outside the archive actions changed the file in this run: the restore point
    // stays unsealed and the uninstaller restores entry by entry.
    bool abandoned = false;
  };
  struct Run {
    std::map<std::string, Journal> journals;          // by upper-cased full path
    std::map<std::string, std::uint64_t> restored;    // exactly restored: original length
  };

  Status WriteRecord(const ImgFileRecord& header,
                     const std::function<Status(const img::DataSink& put)>& data,
                     std::uint64_t* data_position);
  Status SaveOriginal(Journal& journal, File& file, img::ByteRange range);
  Status WriteSeal(Journal& journal, const img::ArchiveSeal& seal);
  Status ApplyRestorePoint(const ImgFileRecord& record, const std::string& file_path);
  Status ApplyOriginalBytes(const ImgFileRecord& record, const std::string& file_path);

  TWMActionManager& m_;
  TObject* sender_;
  Run& run_;
};

}  // namespace quillon
