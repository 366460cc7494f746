#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "installer/actions/text_edit.h"
#include "installer/package/action.h"
#include "installer/package/edit_records.h"
#include "installer/util/code_page.h"

namespace quillon {

using TNewFindedStringEvent =
    std::function<void(TObject* sender, const std::string& wPath, const std::string& wData)>;

// The game settings action ("N6"): replaces the values of lines in the game's text settings
// tables (handling, vehicle settings). A line is found by its first words, blanks and tabs
// ignored; the uninstaller gets the line's old bytes back.
class TWMActionGTASettings : public TWMAction {
 public:
  TWMActionGTASettings();

  void InstallMod() override;
  void GetLinks() override;
  bool WriteToReadme() override;
  std::string GetDiscriptionAction() override;
  void ShowErrorMessageCreateUninst() {}
  void ShowErrorMessageInstall() {}

  // Opens `path` as the file ReplaceStr edits; false when it is missing, unreadable or empty.
  bool LoadFile(const std::string& path);
  // Replaces the values of the lines that hold `key` in one pass over the loaded file and writes
  // it in place (with its undo, when the run writes an uninstaller).
  void ReplaceStr(const std::string& key, const std::string& values);
  // `text` without blanks and tabs; `positions` gets, for each blank or tab before the last
  // character, its position (from 1) less the blanks and tabs before it.
  static std::string DeleteSpecSimbo(const std::string& text, std::vector<int>* positions);
  // How many characters of `line` the key (blanks removed) and the blanks and tabs among and
  // after its characters take.
  static int GetKeyCount(const std::string& line, const std::string& key);
  void NewFindedString(TObject* sender, const std::string& wPath, const std::string& wData);

  // Raised for every replaced line with the key and the line's old remainder.
  TNewFindedStringEvent OnNewFindedString;

  void SetCodePage(const CodePage* code_page) { code_page_ = code_page; }
  // What the undo of the last ReplaceStr holds: the bytes of the old lines.
  std::uint64_t UndoBytes() const { return undo_bytes_; }

 private:
  // The default handler keeps nothing (the undo is kept with the file's edit), so the old
  // remainder, as long as the line, is made only for a handler that wants it.
  struct DefaultHandler {
    TWMActionGTASettings* action;
    void operator()(TObject* sender, const std::string& wPath, const std::string& wData) const {
      action->NewFindedString(sender, wPath, wData);
    }
  };
  void RecordManualEntry(const SettingsEntry& entry);

  const CodePage* code_page_;
  TextSource source_;
  std::uint64_t undo_bytes_ = 0;
  SettingsEntry current_;
  std::string full_path_;
  bool reverse_failed_ = false;
};

}  // namespace quillon
