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

// Walks a line's UTF-16 units as they come and tells whether it holds the key `k` (blanks and
// tabs removed, trimmed): its characters other than blanks and tabs, past the control characters
// in front, begin with the key, and a blank or tab that is not the line's last character comes
// after exactly as many such characters as the key has. It also counts what GetKeyCount counts
// for `wanted` (the key without blanks). A unit is taken once it is known whether another follows.
class KeyWalk {
 public:
  KeyWalk(const std::u16string& k, const std::u16string& wanted) : k_(&k), wanted_(&wanted) {}

  void Add(std::u16string_view units) {
    for (char16_t c : units) {
      if (decided()) return;
      if (held_) Take(last_, true);
      last_ = c;
      held_ = true;
    }
  }
  void End() {
    if (held_ && !decided()) Take(last_, false);
    held_ = false;
    if (match_ == kMore) match_ = kNo;
    counting_ = false;
  }
  bool decided() const { return match_ != kMore && !counting_; }
  bool matches() const { return match_ == kYes; }
  int count() const { return count_; }

 private:
  enum Match { kNo, kYes, kMore };

  void Take(char16_t c, bool has_next) {
    if (match_ == kMore) {
      if (IsBlank(c)) {
        if (non_blank_ == k_->size() && has_next) blank_after_key_ = true;
      } else {
        ++non_blank_;
        if (!leading_ || c > u' ') {
          leading_ = false;
          if (matched_ < k_->size() && c != (*k_)[matched_++]) match_ = kNo;
        }
      }
      if (match_ == kMore && blank_after_key_ && matched_ == k_->size()) match_ = kYes;
      if (match_ == kMore && !blank_after_key_ && non_blank_ > k_->size()) match_ = kNo;
    }
    if (counting_) {
      // The last character of the line is never walked.
      if (!has_next) {
        counting_ = false;
      } else if (IsBlank(c)) {
        ++count_;
      } else if (used_ == wanted_->size() || c != (*wanted_)[used_]) {
        counting_ = false;
      } else {
        ++used_;
        ++count_;
      }
    }
  }

  const std::u16string* k_;
  const std::u16string* wanted_;
  Match match_ = kMore;
  std::size_t non_blank_ = 0, matched_ = 0;
  bool leading_ = true, blank_after_key_ = false;
  bool counting_ = true;
  std::size_t used_ = 0;
  int count_ = 0;
  char16_t last_ = 0;
  bool held_ = false;
};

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
  OnNewFindedString = DefaultHandler{this};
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
  return source_.Open(*rActionManager()->env().files, path, *code_page_);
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
  TWMActionManager& m = *rActionManager();
  const std::u16string k = Trim(Strip(Utf8ToUtf16(key), nullptr));
  std::u16string wanted;
  for (char16_t c : Utf8ToUtf16(key)) {
    if (c != u' ') wanted += c;
  }
  const int pad = kKeyColumn - static_cast<int>(k.size());
  const std::string new_line = key + std::string(pad > 0 ? pad : 0, ' ') + " " + values;
  const bool wants_remainder =
      OnNewFindedString && OnNewFindedString.target<DefaultHandler>() == nullptr;

  TextEditPass pass(source_, *m.env().files, full_path_);
  // The undo goes into the uninstaller before the change reaches the disk; a change that cannot
  // be undone is not made.
  if (m.WritingUninstaller()) {
    pass.KeepUndo(*this, edit_format::kSettingsRecord, current_.path, "");
  }
  StreamSpan line;
  while (source_.Next(&line)) {
    // The start of a line tells whether it holds the key and where its values begin: a long line
    // is read further only while it does not tell yet.
    KeyWalk walk(k, wanted);
    bool whole = false;
    walk.Add(Utf8ToUtf16(source_.Head(line, 256, &whole)));
    if (!walk.decided() && !whole) {
      KeyWalk again(k, wanted);
      source_.Pieces(line, [&again](std::string_view piece) {
        if (!again.decided()) again.Add(Utf8ToUtf16(piece));
      });
      again.End();
      walk = again;
    } else {
      walk.End();
    }
    if (!walk.matches()) {
      pass.Keep(line);
      continue;
    }
    std::string remainder;
    if (wants_remainder) {
      const int from = walk.count();
      TextFromUnit rest(from > 0 ? static_cast<std::size_t>(from) - 1 : 0,
                        static_cast<std::size_t>(line.text_size()));
      source_.Pieces(line, [&rest](std::string_view piece) { rest.Add(piece); });
      remainder = std::move(rest.text());
    }
    pass.Set(line, new_line);
    if (wants_remainder) OnNewFindedString(this, key, remainder);
  }
  // This action shows no message boxes, so a failure reaches the user as the run's.
  const ErrorCode e = pass.Finish();
  undo_bytes_ = pass.undo_bytes();
  source_.Close();
  if (e != err::kSuccess) {
    // Neither the file nor the uninstaller holds half of the change.
    reverse_failed_ = true;
    m.Action(this, full_path_ + " " + m.Phrase(9) + " " + std::to_string(e), "");
    RaiseError();
    m.SetFailed();
  } else if (!pass.changed()) {
    return;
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
