#pragma once
#include <memory>
#include <string>

#include "installer/game/archive_undo.h"
#include "installer/game/img/sa_archive.h"
#include "installer/game/img/vc_archive.h"
#include "installer/game/img_record.h"
#include "installer/package/action.h"

namespace quillon {

// Removes entries from game archives ("N4"): a mod's own deletions, and the reverse of an
// import that added an entry. While an uninstaller is written, each deletion is preceded by an
// "N3" record that puts the removed entry's bytes back into its directory slot (or an "N4" one
// for a name that was not there).
class TWMActionGTADelete : public TWMAction {
 public:
  TWMActionGTADelete();
  void InstallMod() override;
  void GetLinks() override;
  bool WriteToReadme() override { return false; }
  std::string GetDiscriptionAction() override { return Phrase(1); }
  void ShowErrorMessageCreateUninst() {}
  void ShowErrorMessageInstall() {}

  // Size in sectors of the first entry named exactly `name`, -1 if none.
  int FindFileToIMG(const std::string& name);
  // Drops the last entry named exactly like the current record's file. The archive's directory
  // is written once, when the action is done with the archive.
  bool RemoveFile();

 protected:
  enum class OpenResult { kOpened, kUnavailable, kDamaged };
  virtual OpenResult OpenArchive(const std::string& full_path, Status* why) = 0;
  // What to do when the archive is missing or locked.
  virtual void ReportUnavailable() {}
  virtual void CloseArchive() = 0;
  virtual int FindFirst(const std::string& name) const = 0;
  virtual int FindLast(const std::string& name) const = 0;
  virtual const img::Entry& EntryAt(std::size_t index) const = 0;
  virtual Status ReadEntryData(const img::Entry& entry, const img::DataSink& sink) = 0;
  virtual void Drop(std::size_t index) = 0;
  // Writes the directory without the entries dropped since it was last written.
  virtual Status WriteDrops() = 0;
  virtual bool IsOpen() const = 0;
  virtual ImgFileRecord::ArchiveKind Kind() const = 0;
  // The file a deletion changes (the archive, or its directory file) and, while an uninstaller is
  // written, the keeping of its original bytes.
  virtual std::string ChangedFile(const std::string& full_path) const = 0;
  virtual Status StartUndo(ArchiveUndo& undo, const std::string& full_path,
                           const std::string& archive_path) = 0;
  virtual Status FinishUndo(ArchiveUndo& undo, const std::string& full_path) = 0;

 private:
  // Writes the drops and completes the undo of the open archive; false when the drops could not
  // be written.
  bool Close();
  bool WriteReverseRecord(const ImgFileRecord& record);
  // Whether the entry the current record removes differs from what the install left there.
  Status ChangedSinceInstall(const ImgFileRecord& record, bool* changed);
  void Fail(const Status& status);

  std::string open_path_;
  bool journaled_ = false;
  std::string file_name_;
  int found_index_ = -1;
  // The entry the current record removes: the last of its name.
  int remove_index_ = -1;
};

// The lookups and changes both archive kinds answer the same way.
template <typename Archive, ImgFileRecord::ArchiveKind kKind>
class TWMActionGTADeleteOn : public TWMActionGTADelete {
 protected:
  int FindFirst(const std::string& name) const override { return archive_->FindExact(name); }
  int FindLast(const std::string& name) const override { return archive_->FindLastExact(name); }
  const img::Entry& EntryAt(std::size_t index) const override {
    return archive_->entries()[index];
  }
  Status ReadEntryData(const img::Entry& entry, const img::DataSink& sink) override {
    return archive_->ReadData(entry, sink);
  }
  void Drop(std::size_t index) override { archive_->DropEntry(index); }
  Status WriteDrops() override { return archive_->WriteDrops(); }
  bool IsOpen() const override { return archive_ != nullptr; }
  ImgFileRecord::ArchiveKind Kind() const override { return kKind; }

  std::unique_ptr<Archive> archive_;
};

// San Andreas: the directory follows the archive's header.
class TWMActionGTADeleteSA
    : public TWMActionGTADeleteOn<img::SaArchive, ImgFileRecord::ArchiveKind::kSanAndreas> {
 public:
  bool OpenIMG(const std::string& path);

 protected:
  OpenResult OpenArchive(const std::string& full_path, Status* why) override;
  void CloseArchive() override;
  std::string ChangedFile(const std::string& full_path) const override { return full_path; }
  Status StartUndo(ArchiveUndo& undo, const std::string& full_path,
                   const std::string& archive_path) override;
  Status FinishUndo(ArchiveUndo& undo, const std::string& full_path) override;

 private:
  std::unique_ptr<File> file_;
};

// Vice City: the directory lives in the ".dir" file beside the data file.
class TWMActionGTADeleteVC
    : public TWMActionGTADeleteOn<img::VcArchive, ImgFileRecord::ArchiveKind::kViceCity> {
 public:
  bool OpenIMG(const std::string& path);

 protected:
  OpenResult OpenArchive(const std::string& full_path, Status* why) override;
  void ReportUnavailable() override;
  void CloseArchive() override;
  std::string ChangedFile(const std::string& full_path) const override {
    return img::DirectoryPathOf(full_path);
  }
  Status StartUndo(ArchiveUndo& undo, const std::string& full_path,
                   const std::string& archive_path) override;
  Status FinishUndo(ArchiveUndo& undo, const std::string& full_path) override;

 private:
  std::unique_ptr<File> data_;
  std::unique_ptr<File> directory_;
};

}  // namespace quillon
