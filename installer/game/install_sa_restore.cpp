/*
 * Carries out the uninstaller's restoring side of the archive import. Undo first decides whether a
 * record belongs to the byte-exact undo (restore points and kept original bytes) or to an archive
 * already put back exactly; only kNotUndo leaves the record to the entry-by-entry path.
 * RestoreRecord puts a saved entry back into its slot, either through the open San Andreas archive
 * or, for Vice City, through RestoreViceCityEntry, which edits the data file and its separate
 * directory file together.
 */
#include "installer/game/archive_undo.h"
#include "installer/game/img/img_writer.h"
#include "installer/game/img/vc_archive.h"
#include "installer/game/install_sa.h"
#include "installer/package/action_manager.h"
#include "installer/util/text.h"

namespace quillon {

TWMActionGTAInstallSA::UndoStep TWMActionGTAInstallSA::Undo(const ImgFileRecord& record,
                                                             const std::string& full_path) {
  TWMActionManager& m = *rActionManager();
  const bool exact_record = record.RestorePoint() || record.OriginalBytes();
  // Outside an automatic run the exact undo is not applied, but the record's data is still skipped
  // so the package reader stays at the start of the next record.
  if (exact_record && !m.AutoInstall) {
    return m.SkipPackage(record.DataSize()) ? UndoStep::kDone : UndoStep::kFailed;
  }
  ArchiveUndo undo(m, this);
  if (exact_record) {
    CloseIMG();  // its directory would be stale
    Status s;
    undo.Apply(record, full_path, &s);
    if (!s) {
      Fail(s);
      return UndoStep::kFailed;
    }
    return UndoStep::kDone;
  }
  const auto restore = record.Restore();
  const bool vice_city = restore && restore->kind == ImgFileRecord::ArchiveKind::kViceCity;
  // A Vice City pair is looked up by its directory file's path, and a San Andreas archive by its
  // own path.
  if (undo.RestoredExactly(vice_city ? img::DirectoryPathOf(full_path) : full_path)) {
    return m.SkipPackage(record.DataSize()) ? UndoStep::kDone : UndoStep::kFailed;
  }
  return UndoStep::kNotUndo;
}

bool TWMActionGTAInstallSA::RestoreRecord(const ImgFileRecord& record,
                                          const std::string& full_path,
                                          const ImgFileRecord::RestorePlace& place) {
  TWMActionManager& m = *rActionManager();
  m.env().files->SetAttributes(full_path, attr::kNormal);
  // Paths are compared upper-cased, so a differently cased path to the archive already open keeps
  // it open.
  if (archive_ && UpperCase(open_path_) != UpperCase(full_path)) CloseIMG();
  if (place.kind == ImgFileRecord::ArchiveKind::kViceCity) {
    // The data file has no header of its own: it must not stay open as a San Andreas archive.
    CloseIMG();
    return RestoreViceCityEntry(record, full_path, place.index);
  }
  if (!UseArchive(full_path, record.Path())) return false;
  const Status s =
      img::RestoreEntry(*archive_, place.index, file_name_, record.DataSize(), PackageSource());
  if (!s) {
    Fail(s);
    return false;
  }
  return true;
}

bool TWMActionGTAInstallSA::RestoreViceCityEntry(const ImgFileRecord& record,
                                                 const std::string& full_path,
                                                 std::uint32_t index) {
  TWMActionManager& m = *rActionManager();
  FileSystem& fs = *m.env().files;
  const std::string directory_path = img::DirectoryPathOf(full_path);
  std::unique_ptr<File> data;
  std::unique_ptr<File> directory;
  // Each step runs only while the one before succeeded, so e holds the first failure.
  ErrorCode e = fs.FileExists(full_path) ? err::kSuccess : err::kFileNotFound;
  if (e == err::kSuccess) e = fs.Open(full_path, OpenMode::kReadWrite, &data);
  if (e == err::kSuccess) e = fs.Open(directory_path, OpenMode::kReadWrite, &directory);
  if (e != err::kSuccess) {
    Fail(Status::IOError("cannot open the archive " + full_path + " and its directory " +
                           directory_path + ": " + DescribeError(e),
                       e));
    return false;
  }
  m.Action(this, caption_, file_name_);
  img::VcArchive archive(*data, *directory, "the archive " + full_path);
  Status s = archive.Load();
  if (s) s = archive.InsertEntry(index, file_name_, record.DataSize(), PackageSource());
  // Both files are flushed whether Load or InsertEntry succeeded, before the status is judged.
  directory->Flush();
  data->Flush();
  if (!s) {
    Fail(s);
    return false;
  }
  return true;
}

}  // namespace quillon
