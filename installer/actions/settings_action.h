#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "installer/actions/text_document.h"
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

  bool LoadFile(const std::string& path);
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
  const TextDocument& Document() const { return lines_; }

 private:
  void RecordManualEntry(const SettingsEntry& entry);

  const CodePage* code_page_;
  TextDocument lines_;
  SettingsEntry current_;
  std::string full_path_;
  bool reverse_failed_ = false;
};

}  // namespace quillon
