#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "installer/game/img/sa_archive.h"
#include "installer/game/img_record.h"
#include "installer/game/link_dialog.h"
#include "installer/package/action.h"

namespace quillon {

// The San Andreas archive import action ("N3"): puts packaged files into the game's ".img"
// archives, replacing the entry of the same name or adding one, under the names the model
// replacement chose; in manual mode it extracts them into folders and tells the readme which
// folder goes into which archive. Reverse records: "N3" re-imports a replaced original, "N4"
// deletes an added entry.
class TWMActionGTAInstallSA : public TWMAction {
 public:
  TWMActionGTAInstallSA();
  ~TWMActionGTAInstallSA() override;

  void InstallMod() override;
  void GetLinks() override;
  bool WriteToReadme() override;
  std::string GetDiscriptionAction() override { return Phrase(7); }
  void ShowErrorMessageCreateUninst() {}

  void ShowErrorMessageInstall();
  bool OpenIMG(const std::string& path);
  // Size in sectors of the first entry named `name` (ASCII case ignored), -1 if none.
  int FindFileToIMG(const std::string& name);
  // The marker entry "hvn.dff" in the archive at `path`; false when it is there already or the
  // archive cannot be used.
  bool WriteMetka(const std::string& path);

  void ShowLinkDialog(const std::string& message, const std::string& trailer,
                      const std::string& caption, const std::string& link_text,
                      const std::string& link_target);
  void OnLink(const std::string& link_target);
  // The window's dialog with a clickable link; the platform's message box when unset.
  TLinkDialogEvent OnShowLinkDialog;

  // Bytes written into archives during this object's life (for measurements).
  std::uint64_t ArchiveBytesWritten() const { return archive_bytes_written_; }

 private:
  // Opens the archive at `full_path` unless it is open, on failure logging it and showing the box,
  // and, in a run that writes an uninstaller, keeps the archive's original bytes.
  bool UseArchive(const std::string& full_path, const std::string& archive_path);
  // Whether links on the way let `record` change the archive at `archive_path`. When not, an
  // install fails; an uninstall says so and passes the record's data over. `*go_on` tells
  // whether the run goes on with the next record.
  bool LinksAllow(const ImgFileRecord& record, const std::string& archive_path, bool* go_on);
  // The uninstaller's side of the byte-exact archive undo: carries out restore points and
  // original bytes, and passes over the entry records of an archive already put back exactly.
  enum class UndoStep { kNotUndo, kDone, kFailed };
  UndoStep Undo(const ImgFileRecord& record, const std::string& full_path);
  bool ImportRecord(ImgFileRecord& record, const std::string& full_path);
  // Whether the uninstaller puts the entry found for `record` back, passes over the record
  // (the entry is as it was, or changed since and left), or stops.
  enum class Outcome { kProceed, kNext, kStop };
  Outcome CheckEntryBeforeUndo(const ImgFileRecord& record, const std::string& full_path);
  // The uninstaller's side of an archive deletion: the saved entry goes back into its slot.
  bool RestoreRecord(const ImgFileRecord& record, const std::string& full_path,
                     const ImgFileRecord::RestorePlace& place);
  bool RestoreViceCityEntry(const ImgFileRecord& record, const std::string& full_path,
                            std::uint32_t index);
  img::DataSource PackageSource();
  // Manual mode: the record's data becomes a file in the extraction folder of its archive.
  bool ExtractRecord(const ImgFileRecord& record);
  struct ExtractionFolder {
    std::string key;  // the archive path, with "(n)" after it from the second folder on
    int number = 1;
  };
  ExtractionFolder FolderFor(const std::string& archive_path);
  Status ExtractData(const ImgFileRecord& record, const std::string& target);
  void RegisterExtraction(const std::string& archive_path, const ExtractionFolder& folder);
  bool WriteReverseRecord(const ImgFileRecord& record, const std::string& full_path);
  // Logs the reason, remembers its code and runs ShowErrorMessageInstall.
  void Fail(const Status& status);
  void CloseIMG();

  std::unique_ptr<File> file_;
  std::unique_ptr<img::SaArchive> archive_;
  std::string open_path_;
  int found_index_ = -1;
  std::string file_name_;  // status texts for OnAction
  std::string caption_;
  ErrorCode last_error_ = err::kSuccess;
  Status last_open_status_;
  // Manual mode: archive file name = how many archives of that name were met.
  std::vector<std::string> counters_;
  // Manual mode: the folder number each archive path got, so a later record for the same
  // archive goes to its own folder.
  std::map<std::string, int> folder_numbers_;
  // Keys (upper-cased) of the entries this object's imports added, beside the manager's
  // backed-up list that names every entry changed.
  std::set<std::string> added_;
  std::uint64_t archive_bytes_written_ = 0;
  std::vector<std::uint8_t> package_buffer_;  // for digests of package data
  // The open archive's original bytes are being kept for the uninstaller.
  bool journaled_ = false;
};

}  // namespace quillon
