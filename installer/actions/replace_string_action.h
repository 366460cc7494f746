#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "installer/actions/text_edit.h"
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

  // Opens `path` as the file FindString edits; false when it is missing, unreadable or empty.
  bool LoadFile(const std::string& path);
  // Edits the loaded file in one pass and writes it in place (with its undo, when the run writes
  // an uninstaller); the file is read again for a further edit.
  ErrorCode FindString(const std::string& search, const std::string& replacement,
                       std::uint32_t search_type, std::uint32_t replace_type, bool inserting);
  // Length and position count UTF-16 characters, position from 1, as the matching does.
  static std::string ReplaseString(const std::string& line, const std::string& replacement,
                                   std::uint32_t replace_type, std::size_t length,
                                   std::size_t position);
  // The code page of files without a byte-order mark; the system's by default.
  void SetCodePage(const CodePage* code_page) { code_page_ = code_page; }
  // What the undo of the last FindString holds: its hunks and the bytes of the old lines.
  std::uint64_t UndoBytes() const { return undo_bytes_; }

 private:
  bool InstallEntries(std::uint32_t count);
  // Reports a failure (log line, message box unless silent, OnError) and fails the run.
  void Fail(const std::string& text);
  void RecordManualEntry(const ReplaceStringEntry& entry, const std::string& folder_path);

  const CodePage* code_page_;
  TextSource source_;
  std::string path_;  // of the loaded file
  // The entry being installed: its undo is kept under its own path and folder fields.
  const ReplaceStringEntry* entry_ = nullptr;
  std::uint64_t undo_bytes_ = 0;
};

}  // namespace quillon
