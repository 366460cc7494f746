#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "installer/actions/text_document.h"
#include "installer/package/action.h"
#include "installer/package/edit_records.h"
#include "installer/util/code_page.h"

namespace quillon {

// The replace-string action ("N5"): finds lines of text files by a search text and replaces
// them, inserts a line before or after them, or deletes them. Automatic mode edits the files and
// writes a reverse record per change; manual mode writes instructions into the readme instead.
class TWMActionReplaseString : public TWMAction {
 public:
  enum TSearchType : std::uint32_t { stBegins = 0, stEquals = 1, stContains = 2 };
  enum TReplaseType : std::uint32_t { rtReplase = 0, rtBefore = 1, rtAfter = 2, rtDelete = 3 };

  TWMActionReplaseString();

  void InstallMod() override;
  void GetLinks() override;
  bool WriteToReadme() override;
  std::string GetDiscriptionAction() override;

  // Loads `path` (relative to the current folder) as the lines being edited.
  bool LoadFile(const std::string& path);
  void FindString(const std::string& search, const std::string& replacement,
                  std::uint32_t search_type, std::uint32_t replace_type, bool inserting);
  // Length and position count UTF-16 characters, position from 1, as the matching does.
  static std::string ReplaseString(const std::string& line, const std::string& replacement,
                                   std::uint32_t replace_type, std::size_t length,
                                   std::size_t position);
  // The code page of files without a byte-order mark; the system's by default.
  void SetCodePage(const CodePage* code_page) { code_page_ = code_page; }
  const TextDocument& Document() const { return *lines_; }

 private:
  struct EditedFile {
    TextDocument document;
    std::string path;    // as the entry that first edited it gave it
    std::string folder;  // target folder name
  };

  bool InstallEntries(std::uint32_t count);
  void SaveDocuments();
  // Reports a failure (log line, message box unless silent, OnError) and fails the run.
  void Fail(const std::string& text);
  void RecordManualEntry(const ReplaceStringEntry& entry, const std::string& folder_path);

  const CodePage* code_page_;
  // The files of the record being run, by full path, edited in memory and saved at its end.
  std::map<std::string, EditedFile> documents_;
  TextDocument scratch_;
  TextDocument* lines_ = &scratch_;
};

}  // namespace quillon
