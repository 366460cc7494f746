/*
 * Removes named entries from San Andreas and Vice City archives as an installer or uninstaller
 * action, and while an uninstaller is written it stores a reverse record for each entry before
 * removing it. InstallMod reads a record count and then each record from the package, and keeps
 * one archive open at a time: when a record names another path it closes the current one, then
 * opens the next through the kind-specific OpenArchive. Drops are only marked on the archive and
 * reach the file in Close, which also finishes the archive's undo when StartUndo ran for it. The
 * shared template answers lookups, and the two subclasses differ in which files they open, guard
 * and flush.
 */
#include "installer/game/delete_img.h"

#include "installer/game/archive_links.h"
#include "installer/game/changed_entries.h"
#include "installer/game/entry_digest.h"
#include "installer/game/install_sa_phrases.h"
#include "installer/game/uninstaller_sink.h"
#include "installer/package/action_manager.h"
#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon {

TWMActionGTADelete::TWMActionGTADelete() {
  SetComponentID(format::kArchiveDelete);
  SetLangList(DeleteImgLangList());
  GetLinks();
}

// links_[0] is the import number and links_[1] the delete number; WriteReverseRecord uses the
// import kind to put a present entry back and the delete kind when the name was absent.
void TWMActionGTADelete::GetLinks() { links_ = {format::kArchiveImport.number, format::kArchiveDelete.number}; }

int TWMActionGTADelete::FindFileToIMG(const std::string& name) {
  // found_index_ is kept because InstallMod reads it right after this call to decide whether a
  // last match is looked up; with no archive open it is -1.
  found_index_ = IsOpen() ? FindFirst(name) : -1;
  return found_index_ < 0 ? -1 : static_cast<int>(EntryAt(static_cast<std::size_t>(found_index_)).size);
}

bool TWMActionGTADelete::RemoveFile() {
  // This uses FindLast rather than FindFileToIMG's first match, so it drops the same entry as
  // remove_index_, the one the reverse record saved. A missing name drops nothing and still counts
  // as success.
  const int last = FindLast(file_name_);
  if (last >= 0) Drop(static_cast<std::size_t>(last));
  return true;
}

void TWMActionGTADelete::Fail(const Status& status) {
  TWMActionManager& m = *rActionManager();
  // Only the first failure of the run is logged and raised; later ones, including one from Close
  // after a break, find the manager already failed and are dropped.
  if (!m.Failed()) {
    m.Action(this, status.message(), "");
    m.SetFailed();
    RaiseError();
  }
}

void TWMActionGTADelete::InstallMod() {
  TWMActionManager& m = *rActionManager();
  std::uint32_t count = 0;
  // A short read of the count ends the action before any archive is opened.
  if (!m.ReadPackageU32(&count)) return;
  for (std::uint32_t i = 0; i < count; ++i) {
    ImgFileRecord record;
    // A short record stops the loop; the archive opened so far is still closed, and its drops are
    // written, after the loop.
    if (!m.ReadPackage(record.bytes.data(), record.bytes.size())) break;
    file_name_ = record.Name();
    m.Action(this, file_name_, Phrase(1));
    const std::string archive_path = record.Path();
    // The archive path comes from the package and is joined to the game path below, so a path that
    // leaves the game folder fails the whole action.
    if (!path::IsSafeRelative(archive_path)) {
      Fail(Status::InvalidArgument("the archive path \"" + archive_path +
                         "\" does not stay inside the game folder"));
      break;
    }
    if (m.AutoInstall) {
      const std::string reason =
          CheckArchiveLinks(*m.env().files, m.rGamePath(), archive_path,
                            Kind() == ImgFileRecord::ArchiveKind::kViceCity);
      // For the installer, a link reason is a failure with access denied.
      if (!reason.empty() && m.Installator) {
        Fail(Status::InvalidArgument(reason, err::kAccessDenied));
        break;
      }
      if (!reason.empty()) {
        // The uninstaller never writes through such a link either; the rest of it still runs.
        m.Action(this, reason, "");
        continue;
      }
    }
    const std::string full_path = m.rGamePath() + archive_path;
    // An archive the uninstaller put back byte for byte has its entries back already.
    if (!m.Installator && ArchiveUndo(m, this).RestoredExactly(ChangedFile(full_path))) continue;
    // Attributes are reset to normal before the read-write open, and only in an automatic install,
    // where changes are made.
    if (m.AutoInstall) m.env().files->SetAttributes(full_path, attr::kNormal);
    // Each record deletes from the archive it names.
    if (IsOpen() && UpperCase(open_path_) != UpperCase(full_path) && !Close()) break;
    // A missing or locked archive stops the loop without failing the run; a damaged one fails it
    // with the load's status.
    if (!IsOpen()) {
      Status why;
      const OpenResult opened = OpenArchive(full_path, &why);
      if (opened == OpenResult::kUnavailable) {
        ReportUnavailable();
        break;
      }
      if (opened == OpenResult::kDamaged) {
        Fail(why);
        break;
      }
      // open_path_ is set only after a successful open, so the path compare above never matches a
      // file that did not open.
      open_path_ = full_path;
      // The undo starts right after opening, so its guard is in place before any drop reaches the
      // file; journaled_ tells Close to finish it.
      if (m.WritingUninstaller()) {
        ArchiveUndo undo(m, this);
        if (Status s = StartUndo(undo, full_path, archive_path); !s) {
          Fail(s);
          break;
        }
        journaled_ = true;
      }
    }
    // Without automatic install, the archive is still opened and checked, but nothing is looked
    // up, saved or dropped.
    if (!m.AutoInstall) continue;
    FindFileToIMG(file_name_);
    // Of two entries with the name the later goes, so that is the one to save.
    remove_index_ = found_index_ < 0 ? -1 : FindLast(file_name_);
    // An entry an import of this run added or replaced is already put right by that import's
    // reverse record.
    if (m.WritingUninstaller() &&
        !EntryChangedInRun(m, ArchiveEntryKey(full_path, file_name_)) &&
        !WriteReverseRecord(record)) {
      break;
    }
    // Only an uninstall that is not a rollback checks whether the entry still holds what the
    // install left; a changed entry stays and is reported, and the remaining records still run.
    if (!m.Installator && !m.RollingBack() && remove_index_ >= 0) {
      bool changed = false;
      if (Status s = ChangedSinceInstall(record, &changed); !s) {
        Fail(s);
        break;
      }
      if (changed) {
        m.LeaveChangedSinceInstall(this, file_name_ + " in " + archive_path);
        continue;
      }
    }
    if (remove_index_ >= 0 && !RemoveFile()) break;
  }
  // This runs whether the loop ended or broke, writing the last archive's drops and finishing its
  // undo.
  Close();
  open_path_.clear();
}

bool TWMActionGTADelete::Close() {
  // Each drop's reverse record went into the uninstaller before it; should the directory be
  // written only in part, the archive's restore point still puts the file back.
  Status wrote = IsOpen() ? WriteDrops() : Status::Ok();
  // A failed directory write fails the run, but the undo is still finished and the archive still
  // closed.
  if (!wrote) Fail(wrote);
  if (journaled_ && IsOpen()) {
    // Without its seal the uninstaller still puts the entries back one by one.
    ArchiveUndo undo(*rActionManager(), this);
    if (Status s = FinishUndo(undo, open_path_); !s) {
      rActionManager()->Action(this, s.message(), "");
    }
  }
  // journaled_ is reset even with no archive open, so the next archive starts an undo of its own.
  journaled_ = false;
  CloseArchive();
  return wrote.ok();
}

// An entry the install added goes again only while it holds what the install left there: another
// mod may have replaced it since.
Status TWMActionGTADelete::ChangedSinceInstall(const ImgFileRecord& record, bool* changed) {
  *changed = false;
  const std::optional<ImgFileRecord::Installed> installed = record.InstalledEntry();
  // A record without install data leaves changed false, so the entry is dropped as usual.
  if (!installed) return Status::Ok();
  std::optional<EntryDigest> now;
  // The digest covers installed->size of the current entry and is compared with the size and CRC
  // the install stored; a failed read leaves changed false and returns the error, which InstallMod
  // turns into a failure.
  Status s = DigestOfEntry(
      EntryAt(static_cast<std::size_t>(remove_index_)), installed->size,
      [this](const img::Entry& e, const img::DataSink& sink) { return ReadEntryData(e, sink); },
      &now);
  *changed = s && now != EntryDigest{installed->size, installed->crc};
  return s;
}

bool TWMActionGTADelete::WriteReverseRecord(const ImgFileRecord& record) {
  ReverseRecordWriter writer(*rActionManager());
  // The reverse record starts as a copy of the deletion record. For a present entry it gains the
  // entry's byte size and directory index, so the uninstaller puts the entry back into that slot
  // rather than over the first entry of the name.
  ImgFileRecord reverse = record;
  const img::Entry* entry =
      remove_index_ < 0 ? nullptr : &EntryAt(static_cast<std::size_t>(remove_index_));
  if (entry) {
    // Sizes are in sectors, and the product is taken in 64 bits so the check sees any overflow of
    // the record's 32-bit size; a 3-sector entry, as in the tests, gives 6144.
    const std::uint64_t bytes = static_cast<std::uint64_t>(entry->size) * img::kSectorSize;
    if (bytes > UINT32_MAX) {
      Fail(Status::InvalidArgument("the entry \"" + entry->name + "\" is too large to be saved",
                                   err::kInvalidData));
      return false;
    }
    reverse.SetDataSize(static_cast<std::uint32_t>(bytes));
    reverse.MarkRestore(Kind(), static_cast<std::uint32_t>(remove_index_));
  }
  writer.Begin(entry ? links_[0] : links_[1]);
  writer.Append(reverse.bytes.data(), reverse.bytes.size());
  Status s;
  // The entry's bytes follow the record in the same reverse record, and Commit runs only when the
  // read succeeded.
  if (entry) s = ReadEntryData(*entry, UninstallerSink(writer));
  if (s) s = UninstallerStatus(writer.Commit());
  if (!s) {
    Fail(s);
    return false;
  }
  return true;
}

// --- San Andreas ------------------------------------------------------------------------------

bool TWMActionGTADeleteSA::OpenIMG(const std::string& path) {
  // Only whether the archive opened is returned; the reason for a failure is discarded.
  Status why;
  return OpenArchive(path, &why) == OpenResult::kOpened;
}

TWMActionGTADelete::OpenResult TWMActionGTADeleteSA::OpenArchive(const std::string& full_path,
                                                                 Status* why) {
  // Any archive already held is released first, so a failed open leaves none open and IsOpen
  // false.
  CloseArchive();
  FileSystem& fs = *rActionManager()->env().files;
  if (!fs.FileExists(full_path)) return OpenResult::kUnavailable;
  std::unique_ptr<File> file;
  // A file that exists but cannot be opened read-write counts as unavailable, like a missing one.
  if (fs.Open(full_path, OpenMode::kReadWrite, &file) != err::kSuccess) {
    return OpenResult::kUnavailable;
  }
  auto archive = std::make_unique<img::SaArchive>(*file, "the archive " + full_path);
  // On a damaged load, the local file and archive are released on return, so nothing is kept open.
  if (Status s = archive->Load(); !s) {
    *why = s;
    return OpenResult::kDamaged;
  }
  // file_ must outlive archive_, which reads through it; CloseArchive releases them in the reverse
  // order.
  file_ = std::move(file);
  archive_ = std::move(archive);
  return OpenResult::kOpened;
}

Status TWMActionGTADeleteSA::StartUndo(ArchiveUndo& undo, const std::string& full_path,
                                       const std::string& archive_path) {
  // For San Andreas the directory sits in the data file, so the undo keeps that file and guards
  // the archive's writes to it.
  if (Status s = undo.Opened(full_path, archive_path, ImgFileRecord::ArchiveFile::kData, *file_);
      !s) {
    return s;
  }
  archive_->SetWriteGuard(undo.Guard(full_path, *file_));
  return Status::Ok();
}

Status TWMActionGTADeleteSA::FinishUndo(ArchiveUndo& undo, const std::string& full_path) {
  // Closing is given the directory's end as the limit of the bytes it covers in the data file.
  return undo.Closing(full_path, *file_, archive_->DirectoryEnd());
}

void TWMActionGTADeleteSA::CloseArchive() {
  // The archive goes before its file, and the file is flushed before it is released.
  archive_.reset();
  if (file_) file_->Flush();
  file_.reset();
}

// --- Vice City --------------------------------------------------------------------------------

bool TWMActionGTADeleteVC::OpenIMG(const std::string& path) {
  Status why;
  return OpenArchive(path, &why) == OpenResult::kOpened;
}

TWMActionGTADelete::OpenResult TWMActionGTADeleteVC::OpenArchive(const std::string& full_path,
                                                                 Status* why) {
  CloseArchive();
  FileSystem& fs = *rActionManager()->env().files;
  if (!fs.FileExists(full_path)) return OpenResult::kUnavailable;
  std::unique_ptr<File> data;
  std::unique_ptr<File> directory;
  // Both the data file and its directory file must open read-write; if either fails, the archive
  // counts as unavailable.
  if (fs.Open(full_path, OpenMode::kReadWrite, &data) != err::kSuccess ||
      fs.Open(img::DirectoryPathOf(full_path), OpenMode::kReadWrite, &directory) !=
          err::kSuccess) {
    return OpenResult::kUnavailable;
  }
  auto archive = std::make_unique<img::VcArchive>(*data, *directory, "the archive " + full_path);
  if (Status s = archive->Load(); !s) {
    *why = s;
    return OpenResult::kDamaged;
  }
  data_ = std::move(data);
  directory_ = std::move(directory);
  archive_ = std::move(archive);
  return OpenResult::kOpened;
}

void TWMActionGTADeleteVC::ReportUnavailable() {
  TWMActionManager& m = *rActionManager();
  // Unlike San Andreas, which reports nothing, a missing or unopenable Vice City archive shows an
  // "error" prompt unless the run is silent or has no prompts.
  if (!m.Silent() && m.env().prompts) {
    m.env().prompts->Show("error", "", PromptIcon::kNone, PromptButtons::kOk);
  }
}

Status TWMActionGTADeleteVC::StartUndo(ArchiveUndo& undo, const std::string& full_path,
                                       const std::string& archive_path) {
  const std::string directory = img::DirectoryPathOf(full_path);
  // For Vice City, only the directory file is kept and guarded, because a deletion rewrites the
  // directory and leaves the data file alone.
  if (Status s = undo.Opened(directory, archive_path, ImgFileRecord::ArchiveFile::kDirectory,
                             *directory_);
      !s) {
    return s;
  }
  archive_->SetDirectoryGuard(undo.Guard(directory, *directory_));
  return Status::Ok();
}

Status TWMActionGTADeleteVC::FinishUndo(ArchiveUndo& undo, const std::string& full_path) {
  // The directory file is nothing but the directory.
  return undo.Closing(img::DirectoryPathOf(full_path), *directory_, UINT64_MAX);
}

void TWMActionGTADeleteVC::CloseArchive() {
  // The archive is released first, then both files are flushed and released.
  archive_.reset();
  if (directory_) directory_->Flush();
  if (data_) data_->Flush();
  directory_.reset();
  data_.reset();
}

}  // namespace quillon
