#include "installer/game/install_sa.h"

#include <algorithm>

#include "installer/game/archive_links.h"
#include "installer/game/archive_undo.h"
#include "installer/actions/reverse_records.h"
#include "installer/game/changed_entries.h"
#include "installer/game/entry_digest.h"
#include "installer/game/img/img_writer.h"
#include "installer/game/install_sa_phrases.h"
#include "installer/game/uninstaller_sink.h"
#include "installer/game/name_resolution.h"
#include "installer/package/action_manager.h"
#include "installer/util/crc32c.h"
#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon {

TWMActionGTAInstallSA::TWMActionGTAInstallSA() {
  SetComponentID(format::kArchiveImport);
  SetLangList(InstallSALangList());
  GetLinks();
}

TWMActionGTAInstallSA::~TWMActionGTAInstallSA() = default;

void TWMActionGTAInstallSA::GetLinks() { links_ = {format::kArchiveImport.number, format::kArchiveDelete.number}; }

void TWMActionGTAInstallSA::CloseIMG() {
  if (archive_ && journaled_) {
    // Without its seal the uninstaller still puts the entries back one by one.
    if (Status s = ArchiveUndo(*rActionManager(), this)
                       .Closing(open_path_, *file_, archive_->DirectoryEnd());
        !s) {
      rActionManager()->Action(this, s.message(), "");
    }
  }
  journaled_ = false;
  if (archive_) archive_bytes_written_ += archive_->bytes_written();
  archive_.reset();
  if (file_) file_->Flush();
  file_.reset();
  open_path_.clear();
}

bool TWMActionGTAInstallSA::OpenIMG(const std::string& path) {
  FileSystem& fs = *rActionManager()->env().files;
  last_open_status_ = Status::Ok();
  if (!fs.FileExists(path)) {
    last_error_ = err::kFileNotFound;
    last_open_status_ = Status::NotFound("the archive " + path + " does not exist", last_error_);
    return false;
  }
  fs.SetAttributes(path, attr::kNormal);
  std::unique_ptr<File> file;
  if (ErrorCode e = fs.Open(path, OpenMode::kReadWrite, &file)) {
    last_error_ = e;
    last_open_status_ = Status::IOError("cannot open " + path + ": " + DescribeError(e), e);
    return false;
  }
  auto archive = std::make_unique<img::SaArchive>(*file, "the archive " + path);
  // A damaged directory is found here, before anything is written.
  if (Status s = archive->Load(); !s) {
    last_error_ = s.code() != 0 ? s.code() : err::kInvalidData;
    last_open_status_ = s;
    return false;
  }
  file_ = std::move(file);
  archive_ = std::move(archive);
  open_path_ = path;
  return true;
}

int TWMActionGTAInstallSA::FindFileToIMG(const std::string& name) {
  found_index_ = archive_ ? archive_->FindIgnoreCase(name) : -1;
  if (found_index_ < 0) return -1;
  return static_cast<int>(archive_->entries()[static_cast<std::size_t>(found_index_)].size);
}

bool TWMActionGTAInstallSA::WriteMetka(const std::string& path) {
  TWMActionManager& m = *rActionManager();
  FileSystem& fs = *m.env().files;
  // The marker stays after an uninstall, so it never goes through a link leading elsewhere.
  const std::string game = path::WithTrailingSeparator(m.rGamePath());
  if (UpperCase(path).rfind(UpperCase(game), 0) == 0 &&
      !CheckArchiveLinks(fs, game, path.substr(game.size()), false).empty()) {
    return false;
  }
  return img::WriteMetka(fs, path);
}

void TWMActionGTAInstallSA::ShowErrorMessageInstall() {
  TWMActionManager& m = *rActionManager();
  if (!m.Silent() && m.env().prompts) {
    const ErrorCode e = last_error_;
    const std::string text = (e == err::kSharingViolation || e == err::kLockViolation)
                                 ? Phrase(12) + " " + Phrase(9)
                                 : Phrase(12) + "\n" + Phrase(10) + " " + std::to_string(e);
    m.env().prompts->Show(text, Phrase(8), PromptIcon::kError, PromptButtons::kOk);
  }
  // A silent run still fails: only the message box is left out.
  if (!m.Failed()) {
    m.SetFailed();
    RaiseError();
  }
}

void TWMActionGTAInstallSA::Fail(const Status& status) {
  TWMActionManager& m = *rActionManager();
  last_error_ = status.code() != 0 ? status.code() : err::kInvalidData;
  if (!m.Failed()) {
    m.Action(this, file_name_, Phrase(20));
    m.Action(this, status.message(), "");
  }
  ShowErrorMessageInstall();
}

bool TWMActionGTAInstallSA::LinksAllow(const ImgFileRecord& record,
                                       const std::string& archive_path, bool* go_on) {
  TWMActionManager& m = *rActionManager();
  using ArchiveFile = ImgFileRecord::ArchiveFile;
  const auto restore = record.Restore();
  const bool directory_too = record.RestorePoint() == ArchiveFile::kDirectory ||
                             record.OriginalBytes() == ArchiveFile::kDirectory ||
                             (restore && restore->kind == ImgFileRecord::ArchiveKind::kViceCity);
  const std::string reason =
      CheckArchiveLinks(*m.env().files, m.rGamePath(), archive_path, directory_too);
  if (reason.empty()) return true;
  if (m.Installator) {
    Fail(Status::InvalidArgument(reason, err::kAccessDenied));
    *go_on = false;
    return false;
  }
  // The uninstaller never writes through such a link either; the rest of it still runs.
  m.Action(this, reason, "");
  *go_on = m.SkipPackage(record.DataSize());
  return false;
}

void TWMActionGTAInstallSA::ShowLinkDialog(const std::string& message, const std::string& trailer,
                                           const std::string& caption,
                                           const std::string& link_text,
                                           const std::string& link_target) {
  const LinkDialogTexts texts{message, trailer, caption, link_text, link_target,
                              PromptIcon::kError};
  if (OnShowLinkDialog) OnShowLinkDialog(texts);
  else ShowLinkDialogThroughPrompts(rActionManager()->env(), texts);
}

void TWMActionGTAInstallSA::OnLink(const std::string& link_target) {
  if (Shell* shell = rActionManager()->env().shell) shell->OpenUrl(link_target);
}

void TWMActionGTAInstallSA::InstallMod() {
  TWMActionManager& m = *rActionManager();
  FileSystem& fs = *m.env().files;
  std::uint32_t count = 0;
  if (!m.ReadPackageU32(&count)) return;
  for (std::uint32_t i = 0; i < count; ++i) {
    ImgFileRecord record;
    if (!m.ReadPackage(record.bytes.data(), record.bytes.size())) break;
    caption_ = m.AutoInstall ? Phrase(19) : m.Phrase(23);

    // Reverse records already name the entry and archive they restore; only an install
    // resolves names (resolving again would, in the skin case, prefix the mod number twice).
    ImgTarget target{record.Path(), record.Name(), false};
    if (m.Installator) {
      target = ResolveImgTarget(
          {&m.DescriptionStore(), ComponentID(), m.ModType, m.ModNumber}, target.archive_path,
          target.file_name);
    }
    file_name_ = target.file_name;
    if (target.skin && m.AutoInstall && !fs.FileExists(m.rGamePath() + kSkinArchive)) {
      if (!m.Failed()) {
        m.Action(this, file_name_, Phrase(20));
        RaiseError();
        m.SetFailed();
        if (!m.Silent()) ShowLinkDialog(Phrase(15), Phrase(18), Phrase(8), Phrase(16), Phrase(17));
      }
      break;
    }
    if (!path::IsSafeRelative(target.archive_path)) {
      Fail(Status::InvalidArgument("the archive path \"" + target.archive_path +
                             "\" does not stay inside the game folder",
                         err::kInvalidName));
      break;
    }
    record.SetPath(target.archive_path);
    record.SetName(target.file_name);

    const std::string full_path = m.rGamePath() + target.archive_path;
    bool go_on = true;
    if (m.AutoInstall && !LinksAllow(record, target.archive_path, &go_on)) {
      if (go_on) continue;
      break;
    }
    if (!m.Installator) {
      const UndoStep step = Undo(record, full_path);
      if (step == UndoStep::kFailed) break;
      if (step == UndoStep::kDone) continue;
    }
    const auto restore = m.Installator ? std::nullopt : record.Restore();
    const bool ok = !m.AutoInstall ? ExtractRecord(record)
                    : restore      ? RestoreRecord(record, full_path, *restore)
                                   : ImportRecord(record, full_path);
    if (!ok) break;
  }
  CloseIMG();
}

img::DataSource TWMActionGTAInstallSA::PackageSource() {
  TWMActionManager& m = *rActionManager();
  return [&m](std::uint8_t* data, std::size_t size) {
    if (m.ReadPackage(data, size)) return Status::Ok();
    return Status::Corruption(m.PackageError().empty() ? "the package cannot be read"
                                                  : m.PackageError(),
                         err::kReadFault);
  };
}

bool TWMActionGTAInstallSA::UseArchive(const std::string& full_path,
                                       const std::string& archive_path) {
  TWMActionManager& m = *rActionManager();
  if (!archive_ && !OpenIMG(full_path)) {
    if (!m.Failed()) {
      m.Action(this, file_name_, Phrase(20));
      if (!last_open_status_.message().empty()) m.Action(this, last_open_status_.message(), "");
      ShowErrorMessageInstall();
    }
    return false;
  }
  if (m.WritingUninstaller() && !journaled_) {
    ArchiveUndo undo(m, this);
    if (Status s = undo.Opened(full_path, archive_path, ImgFileRecord::ArchiveFile::kData, *file_);
        !s) {
      Fail(s);
      return false;
    }
    archive_->SetWriteGuard(undo.Guard(full_path, *file_));
    journaled_ = true;
  }
  m.Action(this, file_name_, caption_);
  return true;
}

bool TWMActionGTAInstallSA::ImportRecord(ImgFileRecord& record, const std::string& full_path) {
  TWMActionManager& m = *rActionManager();
  m.env().files->SetAttributes(full_path, attr::kNormal);
  if (archive_ && UpperCase(open_path_) != UpperCase(full_path)) CloseIMG();
  if (!UseArchive(full_path, record.Path())) return false;

  FindFileToIMG(file_name_);
  if (found_index_ < 0 && file_name_.size() > img::kMaxNameLength) {
    Fail(Status::InvalidArgument("the name \"" + file_name_ + "\" is longer than the " +
                           std::to_string(img::kMaxNameLength) +
                           " characters a new archive entry can hold",
                       err::kInvalidName));
    return false;
  }
  const std::string key = ArchiveEntryKey(full_path, file_name_);
  if (!m.Installator && m.AutoInstall && !m.RollingBack() && found_index_ >= 0) {
    switch (CheckEntryBeforeUndo(record, full_path)) {
      case Outcome::kProceed: break;
      case Outcome::kNext: return true;
      case Outcome::kStop: return false;
    }
  }
  const bool changed_before = EntryChangedInRun(m, key);
  if (m.WritingUninstaller() && !changed_before && !WriteReverseRecord(record, full_path)) {
    return false;
  }
  if (found_index_ >= 0 && changed_before &&
      added_.count(UpperCase(ArchiveEntryKey(full_path, file_name_))) != 0) {
    // The entry this run added is deleted by its first name, exactly; a later import under
    // another spelling keeps that name.
    file_name_ = archive_->entries()[static_cast<std::size_t>(found_index_)].name;
  }

  // The data's digest goes into the entry's reverse record once it is in: the uninstaller then
  // knows the entry as this install left it.
  std::uint32_t crc = 0;
  img::DataSource package = PackageSource();
  if (m.WritingUninstaller()) {
    package = [read = std::move(package), &crc](std::uint8_t* data, std::size_t size) {
      Status s = read(data, size);
      if (s) crc = Crc32cExtend(crc, data, size);
      return s;
    };
  }
  Status s =
      found_index_ < 0
          ? img::WriteNewFile(*archive_, file_name_, record.DataSize(), package)
          : img::ReplaseFile(*archive_, static_cast<std::size_t>(found_index_),
                             path::FileName(record.Path()), file_name_, record.DataSize(), package);
  if (s && m.WritingUninstaller()) s = WriteEntryDigest(m, key, {record.DataSize(), crc});
  if (!s) {
    Fail(s);
    return false;
  }
  return true;
}

// The uninstaller puts an entry back only while it holds what the install left there (or
// nothing, when the entry is gone): an entry changed since stays as it is, and its original is
// written beside the archive.
TWMActionGTAInstallSA::Outcome TWMActionGTAInstallSA::CheckEntryBeforeUndo(
    const ImgFileRecord& record, const std::string& full_path) {
  TWMActionManager& m = *rActionManager();
  const std::optional<ImgFileRecord::Installed> installed = record.InstalledEntry();
  if (!installed) return Outcome::kProceed;  // an uninstaller written before entries had digests
  const img::Entry entry = archive_->entries()[static_cast<std::size_t>(found_index_)];
  const EntryReader read = [this](const img::Entry& e, const img::DataSink& sink) {
    return archive_->ReadData(e, sink);
  };
  std::optional<EntryDigest> now;
  Status s = DigestOfEntry(entry, installed->size, read, &now);
  if (s && now == EntryDigest{installed->size, installed->crc}) return Outcome::kProceed;
  std::uint32_t original_crc = 0;
  if (s) {
    if (ErrorCode e = PackageRangeCrc(m, record.DataSize(), package_buffer_, &original_crc)) {
      s = Status::Corruption("the uninstaller cannot be read: " + DescribeError(e), e);
    }
  }
  if (s) s = DigestOfEntry(entry, record.DataSize(), read, &now);
  if (!s) {
    Fail(s);
    return Outcome::kStop;
  }
  const std::string name = entry.name + " in " + record.Path();
  if (now == EntryDigest{record.DataSize(), original_crc}) {
    m.Action(this, name + " is as it was before the install", "");
    return m.SkipPackage(record.DataSize()) ? Outcome::kNext : Outcome::kStop;
  }
  const std::string kept =
      KeptOriginalPath(*m.env().files, path::Join(path::Directory(full_path), entry.name));
  if (Status saved = ExtractData(record, kept); !saved) {
    Fail(saved);
    return Outcome::kStop;
  }
  m.LeaveChangedSinceInstall(this, name, path::FileName(kept));
  return Outcome::kNext;
}

bool TWMActionGTAInstallSA::WriteReverseRecord(const ImgFileRecord& record,
                                               const std::string& full_path) {
  TWMActionManager& m = *rActionManager();
  ReverseRecordWriter writer(m);
  // Only the first change of an entry in a run is recorded: a later one would save this run's
  // own data as the original.
  const std::string key = ArchiveEntryKey(full_path, file_name_);
  Status s;
  if (found_index_ < 0) {
    ImgFileRecord reverse = record;
    reverse.ClearRestore();
    reverse.SetDataSize(0);
    writer.Begin(links_[1]);
    const std::uint64_t record_at = writer.Position();
    writer.Append(reverse.bytes.data(), reverse.bytes.size());
    s = UninstallerStatus(writer.Commit());
    if (s) {
      m.BackedUpList().push_back(key);
      added_.insert(UpperCase(key));
      RememberEntryRecord(m, key, record_at);
    }
  } else {
    const img::Entry entry = archive_->entries()[static_cast<std::size_t>(found_index_)];
    const std::uint64_t bytes = static_cast<std::uint64_t>(entry.size) * img::kSectorSize;
    if (bytes > UINT32_MAX) {
      Fail(Status::InvalidArgument("the entry \"" + entry.name + "\" is too large to be saved",
                                   err::kInvalidData));
      return false;
    }
    // The entry comes back under its own spelling, not the one the package used to find it.
    ImgFileRecord reverse = record;
    reverse.ClearRestore();
    reverse.SetName(entry.name);
    reverse.SetDataSize(static_cast<std::uint32_t>(bytes));
    writer.Begin(links_[0]);
    const std::uint64_t record_at = writer.Position();
    writer.Append(reverse.bytes.data(), reverse.bytes.size());
    s = archive_->ReadData(entry, UninstallerSink(writer));
    if (s) s = UninstallerStatus(writer.Commit());
    if (s) {
      m.BackedUpList().push_back(key);
      RememberEntryRecord(m, key, record_at);
    }
  }
  if (!s) Fail(s);
  return static_cast<bool>(s);
}

}  // namespace quillon
