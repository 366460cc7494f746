#include "installer/actions/settings_action.h"

#include <algorithm>

#include "installer/actions/package_paths.h"
#include "installer/actions/reverse_records.h"
#include "installer/actions/text_restore.h"
#include "installer/package/action_manager.h"
#include "installer/package/reverse_record_writer.h"
#include "installer/platform/text_services.h"
#include "installer/util/bytes.h"
#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

constexpr const char* kSection = "IMG_SETTINGS";
constexpr int kKeyColumn = 12;  // values start after the key padded to this width, and a blank

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Trims characters up to the blank at both ends, as the settings files' tools did.
std::u16string Trim(const std::u16string& text) {
  std::size_t a = 0, b = text.size();
  while (a < b && text[a] <= u' ') ++a;
  while (b > a && text[b - 1] <= u' ') --b;
  return text.substr(a, b - a);
}

std::u16string Strip(const std::u16string& text, std::vector<int>* positions) {
  if (positions) positions->clear();
  int seen = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (IsBlank(text[i])) {
      if (positions) positions->push_back(static_cast<int>(i + 1) - seen);
      ++seen;
    }
  }
  std::u16string out;
  for (char16_t c : text) {
    if (!IsBlank(c)) out += c;
  }
  return out;
}

enum class KeyMatch { kNo, kYes, kMore };

// Whether a line that begins with `text` (all of it when `whole`) holds the key `k` (blanks and
// tabs removed, trimmed): its characters other than blanks and tabs, past the control characters
// in front, begin with the key, and a blank or tab that is not the line's last character comes
// after exactly as many such characters as the key has. kMore when `text` does not tell yet.
KeyMatch MatchKey(std::u16string_view text, std::u16string_view k, bool whole) {
  std::size_t non_blank = 0, matched = 0;
  bool leading = true, blank_after_key = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsBlank(c)) {
      if (non_blank == k.size() && (!whole || i + 1 < text.size())) blank_after_key = true;
    } else {
      ++non_blank;
      if (!leading || c > u' ') {
        leading = false;
        if (matched < k.size() && c != k[matched++]) return KeyMatch::kNo;
      }
    }
    if (blank_after_key && matched == k.size()) return KeyMatch::kYes;
    if (!blank_after_key && non_blank > k.size()) return KeyMatch::kNo;
  }
  return whole ? KeyMatch::kNo : KeyMatch::kMore;
}

// The text of a line from UTF-16 unit `units` on, as cutting the line's UTF-16 there gives it,
// made from the line's pieces.
class TextFromUnit {
 public:
  // `size`: about how long the whole line is, so a long remainder is not copied as it grows.
  TextFromUnit(std::size_t units, std::size_t size) : skip_(units) { text_.reserve(size); }
  void Add(std::string_view piece) {
    const std::u16string wide = Utf8ToUtf16(piece);
    if (skip_ >= wide.size()) {
      skip_ -= wide.size();
      return;
    }
    text_ += Utf16ToUtf8(std::u16string_view(wide).substr(skip_));
    skip_ = 0;
  }
  std::string& text() { return text_; }

 private:
  std::size_t skip_;
  std::string text_;
};

bool Listed(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

TWMActionGTASettings::TWMActionGTASettings() : code_page_(&SystemCodePage()) {
  GetLinks();
  SetComponentID(format::kSettings);
  SetLangList(MakeLangList({
      {"en",
       {"Replacement options for transport", "(Make changes to text files)", "In the file",
        "Replace the lines with the settings", "with:", "Game folder", "Changing the settings:  "}},
      {"ru",
       {"Замена настроек для транспорта", "(Внесите изменения в текстовые файлы):", "В файле",
        "Замените строки с настройками", " на:", "Папка с игрой", "Изменение настроек:  "}},
      {"de",
       {"Replacement-Optionen fuer den Transport", "(Nehmen Sie Aenderungen an Textdateien)",
        "In der Datei", "Ersetzen Sie die Zeile mit den Einstellungen",
        "mit:", "Installationsordner", "Ändern der Einstellungen:  "}},
  }));
  OnNewFindedString = [this](TObject* sender, const std::string& wPath, const std::string& wData) {
    NewFindedString(sender, wPath, wData);
  };
}

void TWMActionGTASettings::GetLinks() { links_ = {edit_format::kSettingsRecord}; }

std::string TWMActionGTASettings::GetDiscriptionAction() { return Phrase(1) + Phrase(2); }

void TWMActionGTASettings::InstallMod() {
  TWMActionManager& m = *rActionManager();
  FileSystem& fs = *m.env().files;
  std::uint32_t count = 0;
  if (!m.ReadPackageU32(&count)) return;
  if (count == TextRestoreFormat::kMarker) {
    ReadTextRestoreRecord(*this);
    return;
  }
  bool stopped = false;  // a file could not be loaded: the rest is read but not applied
  reverse_failed_ = false;
  std::vector<std::uint8_t> raw(SettingsEntry::kSize);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!m.ReadPackage(raw.data(), raw.size())) return;
    SettingsEntry entry = SettingsEntry::Parse(raw);
    const std::string redirected =
        m.DescriptionStore().ReadString("N6", std::to_string(entry.key_index), "");
    if (!redirected.empty()) entry.key = redirected;
    if (!path::IsSafeRelative(entry.path)) continue;  // measured before the run; never trusted

    if (!m.AutoInstall) {
      if (!entry.key.empty()) RecordManualEntry(entry);
      continue;
    }
    if (stopped || reverse_failed_) continue;
    full_path_ = m.rGamePath() + entry.path;
    if (const std::string reason = CheckLinks(fs, m.rGamePath(), entry.path); !reason.empty()) {
      m.Action(this, reason, "");
      if (m.Installator) {
        RaiseError();
        m.SetFailed();
        return;
      }
      continue;
    }
    if (!Listed(m.BackedUpList(), full_path_)) {
      m.Action(this, path::FileName(entry.path), Phrase(7));
    }
    if (!LoadFile(full_path_)) {
      stopped = true;
      continue;
    }
    if (!Listed(m.BackedUpList(), full_path_)) m.BackedUpList().push_back(full_path_);
    current_ = entry;
    ReplaceStr(entry.key, entry.values);
  }
}

bool TWMActionGTASettings::LoadFile(const std::string& path) {
  full_path_ = path;  // where ReplaceStr writes the file back
  return lines_.Load(*rActionManager()->env().files, path, *code_page_);
}

std::string TWMActionGTASettings::DeleteSpecSimbo(const std::string& text,
                                                  std::vector<int>* positions) {
  return Utf16ToUtf8(Strip(Utf8ToUtf16(text), positions));
}

int TWMActionGTASettings::GetKeyCount(const std::string& line, const std::string& key) {
  const std::u16string text = Utf8ToUtf16(line);
  std::u16string wanted;
  for (char16_t c : Utf8ToUtf16(key)) {
    if (c != u' ') wanted += c;
  }
  std::size_t used = 0;
  int count = 0;
  // The last character of the line is never walked.
  for (std::size_t p = 0; p + 1 < text.size(); ++p) {
    if (IsBlank(text[p])) {
      ++count;
      continue;
    }
    if (used == wanted.size() || text[p] != wanted[used]) break;
    ++used;
    ++count;
  }
  return count;
}

void TWMActionGTASettings::ReplaceStr(const std::string& key, const std::string& values) {
  if (key.empty()) return;
  const std::u16string k = Trim(Strip(Utf8ToUtf16(key), nullptr));
  for (std::size_t i = 0; i < lines_.Count(); ++i) {
    // The start of a line tells whether it holds the key and where its values begin: a long line
    // is read further only while it does not tell yet.
    KeyMatch match = KeyMatch::kMore;
    int from = 0;
    for (std::size_t bytes = 256; match == KeyMatch::kMore; bytes *= 4) {
      bool whole = false;
      const std::string head = lines_.LineStart(i, bytes, &whole);
      const std::u16string head16 = Utf8ToUtf16(head);
      match = MatchKey(head16, k, whole);
      if (match != KeyMatch::kYes) continue;
      from = GetKeyCount(head, key);
      // That walk stops before the line's last character: it must have stopped inside the head.
      if (!whole && static_cast<std::size_t>(from) + 1 >= head16.size()) match = KeyMatch::kMore;
    }
    if (match == KeyMatch::kNo) continue;

    TextFromUnit remainder(from > 0 ? static_cast<std::size_t>(from) - 1 : 0,
                           lines_.StoredSize(i));
    lines_.LinePieces(i, [&remainder](std::string_view piece) { remainder.Add(piece); });
    const int pad = kKeyColumn - static_cast<int>(k.size());
    lines_.Set(i, key + std::string(pad > 0 ? pad : 0, ' ') + " " + values);
    if (OnNewFindedString) OnNewFindedString(this, key, remainder.text());
  }
  // The undo goes into the uninstaller before the change reaches the disk; a change that cannot
  // be undone is not made. This action shows no message boxes, so a failure reaches the user as
  // the run's.
  TWMActionManager& m = *rActionManager();
  std::vector<std::size_t> line_starts;
  const std::string edited = lines_.Build(&line_starts);
  if (m.WritingUninstaller()) {
    if (ErrorCode e = WriteTextRestoreRecord(*this, edit_format::kSettingsRecord, current_.path, "",
                                             lines_, edited, line_starts);
        e != err::kSuccess) {
      reverse_failed_ = true;
      m.Action(this, m.Phrase(8) + " " + m.Phrase(9) + " " + std::to_string(e), "");
      RaiseError();
      m.SetFailed();
      return;
    }
  }
  if (ErrorCode e = lines_.Write(*m.env().files, full_path_, edited); e != err::kSuccess) {
    // The change did not happen although its undo is recorded: the run has failed.
    m.Action(this, full_path_ + " " + m.Phrase(9) + " " + std::to_string(e), "");
    RaiseError();
    m.SetFailed();
  } else if (ErrorCode r = RefreshStateAfterInstall(m, full_path_); r != err::kSuccess) {
    m.Action(this, m.Phrase(8) + " " + m.Phrase(9) + " " + std::to_string(r), "");
    RaiseError();
    m.SetFailed();
  }
}

// The undo of a replaced line is kept with the whole file's edit when the file is saved
// (ReplaceStr), as exactly the bytes it had; nothing is left to do for each line.
void TWMActionGTASettings::NewFindedString(TObject*, const std::string&, const std::string&) {}

void TWMActionGTASettings::RecordManualEntry(const SettingsEntry& entry) {
  TSPMemIniFile& reg = rActionManager()->ImportRegister();
  if (!reg.ValueExists("ALL", ComponentID())) reg.WriteString("ALL", ComponentID(), ComponentID());
  std::uint64_t n = 0;
  if (reg.ValueExists(kSection, entry.path)) {
    if (!ParseUnsigned(reg.ReadString(kSection, entry.path, ""), &n)) n = 0;
  }
  ++n;
  const std::string section = std::string(kSection) + "_" + entry.path;
  reg.WriteString(section, "SEARCH_KEY" + std::to_string(n), entry.key);
  reg.WriteString(section, "REPLACE_VALUE" + std::to_string(n), entry.key + " " + entry.values);
  reg.WriteString(kSection, entry.path, std::to_string(n));
}

bool TWMActionGTASettings::WriteToReadme() {
  TWMActionManager& m = *rActionManager();
  const TSPMemIniFile& reg = m.ImportRegister();
  std::vector<std::string>& readme = m.ReadmeLines();
  bool added = false;
  for (const std::string& file : reg.ReadSection(kSection)) {
    readme.push_back("");
    readme.push_back(Phrase(3) + " - [" + Phrase(6) + "]\\" + file);
    readme.push_back(Phrase(4) + Phrase(5));
    std::uint64_t count = 0;
    if (!ParseUnsigned(reg.ReadString(kSection, file, ""), &count)) count = 0;
    const std::string section = std::string(kSection) + "_" + file;
    for (std::uint64_t i = 1; i <= count; ++i) {
      const std::string value = reg.ReadString(section, "REPLACE_VALUE" + std::to_string(i), "");
      if (value.empty() || reg.ReadString(section, "SEARCH_KEY" + std::to_string(i), "").empty()) {
        continue;
      }
      readme.push_back(value);
      added = true;
    }
  }
  return added;
}

}  // namespace quillon
