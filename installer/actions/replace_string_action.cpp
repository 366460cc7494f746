#include "installer/actions/replace_string_action.h"

#include <algorithm>

#include "installer/package/action_manager.h"
#include "installer/package/reverse_record_writer.h"
#include "installer/platform/text_services.h"
#include "installer/util/bytes.h"
#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

constexpr const char* kSection = "IMG_STRINGS";

bool Listed(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

std::size_t Occurrences(const TextDocument& doc, const std::string& text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < doc.Count(); ++i) n += doc.Line(i) == text ? 1 : 0;
  return n;
}

}  // namespace

TWMActionReplaseString::TWMActionReplaseString() : code_page_(&SystemCodePage()) {
  GetLinks();
  SetComponentID("N5");
  SetLangList(MakeLangList({
      {"ru",
       {"Редактирование текстовых файлов:", "Внесите изменения в текстовые файлы:", "В файле",
        "Найдите строку, которая",
        "начинается с:", "полностью совпадает со строкой:", "содержит:", "и",
        "замените её на:", "вставьте до этой строки:", "вставьте после этой строки:", "Ошибка!",
        "Код ошибки -", "Ошибка доступа к файлу:  ", "Изменение файла:  ", "Папка с игрой"}},
      {"en",
       {"Editing text files:", "Make changes to text files ", "in the file", "Find the line, which",
        "begins with:", "completely coincides with the line:", "contains:", "and",
        "replace it with:", "insert till this line:", "insert after this line:", "Error!",
        "Error code -", "Error accessing file:  ", "Changing file:  ", "Game folder"}},
      {"de",
       {"Bearbeiten von Textdateien:", "Nehmen Sie Aenderungen an Textdateien", "in der Datei",
        "Suchen Sie die Zeile, die", "beginnt mit", "vollstaendig deckt sich mit der Linie:",
        "enthaelt:", "und", "ersetzen Sie sie mit:", "fuegen Sie bis diese Zeile ein:",
        "fuegen Sie nach dieser Zeile ein:", "Fehler!", "Fehlercode -",
        "Fehler beim Zugriff auf die Datei:  ", "Ändern der Datei:  ", "Spiel-Ordner"}},
  }));
}

void TWMActionReplaseString::GetLinks() { links_ = {edit_format::kReplaceStringRecord}; }

std::string TWMActionReplaseString::GetDiscriptionAction() { return Phrase(1); }

void TWMActionReplaseString::InstallMod() {
  TWMActionManager& m = *rActionManager();
  std::uint8_t count[4];
  if (!m.ReadPackage(count, sizeof count)) return;
  documents_.clear();
  reverses_.clear();
  // A record cut short by a read failure changes nothing (the run has failed already).
  if (!InstallEntries(LoadU32(count)) || !m.AutoInstall) {
    documents_.clear();
    reverses_.clear();
    lines_ = &scratch_;
    return;
  }
  // The undo goes into the uninstaller before the change reaches the disk.
  if (!WriteReverseRecords()) {
    documents_.clear();
    lines_ = &scratch_;
    return;
  }
  FileSystem& fs = *m.env().files;
  for (const auto& [full_path, document] : documents_) {
    if (ErrorCode e = document.Save(fs, full_path); e != err::kSuccess) {
      // The change did not happen although its undo is recorded: the run has failed.
      Fail(Phrase(14) + full_path + " " + Phrase(13) + " " + std::to_string(e));
      break;
    }
  }
  documents_.clear();
  lines_ = &scratch_;
}

void TWMActionReplaseString::Fail(const std::string& text) {
  TWMActionManager& m = *rActionManager();
  m.Action(this, text, "");
  if (!m.Silent() && m.env().prompts) {
    m.env().prompts->Show(text, Phrase(12), PromptIcon::kError, PromptButtons::kOk);
  }
  RaiseError();
  m.SetFailed();
}

bool TWMActionReplaseString::InstallEntries(std::uint32_t count) {
  TWMActionManager& m = *rActionManager();
  FileSystem& fs = *m.env().files;
  bool stopped = false;  // a file could not be loaded: the rest of the record changes nothing
  std::vector<std::uint8_t> raw(ReplaceStringEntry::kSize);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!m.ReadPackage(raw.data(), raw.size())) return false;
    const ReplaceStringEntry entry = ReplaceStringEntry::Parse(raw.data());
    // Package input: an entry that would edit outside its folder, or whose types mean nothing,
    // changes nothing.
    if (!path::IsSafeRelative(entry.path) || entry.search_type > stContains ||
        entry.replace_type > rtDelete) {
      m.Action(this, "Skipped an invalid text edit entry for \"" + entry.path + "\"", "");
      continue;
    }
    // "" for the game folder, else the environment folder's path.
    const std::string folder = ChDirToGame(entry.folder);
    if (!m.AutoInstall) {
      RecordManualEntry(entry, folder);
      continue;
    }
    if (stopped) continue;

    const std::string full_path =
        folder.empty() ? m.rGamePath() + entry.path : path::Join(folder, entry.path);
    if (!Listed(m.BackedUpList(), full_path)) {
      m.Action(this, path::FileName(entry.path), Phrase(15));
    }
    if (fs.FileExists(full_path)) fs.SetAttributes(full_path, attr::kNormal);
    if (!LoadFile(full_path)) {
      stopped = true;
      continue;
    }
    if (!Listed(m.BackedUpList(), full_path)) m.BackedUpList().push_back(full_path);
    current_ = entry;
    FindString(entry.search, entry.replacement, entry.search_type, entry.replace_type,
               entry.inserting);
  }
  return true;
}

bool TWMActionReplaseString::LoadFile(const std::string& path) {
  // A file edited earlier in this record is taken as that entry left it.
  auto it = documents_.find(path);
  if (it != documents_.end()) {
    lines_ = &it->second;
    return lines_->Count() > 0;
  }
  TextDocument document;
  if (!document.Load(*rActionManager()->env().files, path, *code_page_)) return false;
  lines_ = &documents_.emplace(path, std::move(document)).first->second;
  return true;
}

void TWMActionReplaseString::FindString(const std::string& search, const std::string& replacement,
                                        std::uint32_t search_type, std::uint32_t replace_type,
                                        bool inserting) {
  TextDocument& doc = *lines_;
  const std::vector<std::string> copy = doc.Lines();
  const std::u16string wanted = Utf8ToUtf16(search);
  const std::size_t length = wanted.size();
  // Lines inserted minus lines deleted so far: line k of the copy is line k + offset of `doc`.
  std::ptrdiff_t offset = 0;

  for (std::size_t k = 0; k < copy.size(); ++k) {
    const std::u16string line = Utf8ToUtf16(copy[k]);
    std::vector<std::size_t> positions;  // from 1, one per match
    if (search_type == stBegins) {
      if (line.size() >= length && line.compare(0, length, wanted) == 0) positions.push_back(1);
    } else if (search_type == stEquals) {
      if (line == wanted) positions.push_back(1);
    } else if (search_type == stContains && length > 0) {
      for (std::size_t p = line.find(wanted); p != std::u16string::npos;
           p = line.find(wanted, p + 1)) {
        positions.push_back(p + 1);
      }
    }

    for (std::size_t position : positions) {
      const std::size_t at = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(k) + offset);
      if (!inserting) {
        const std::string new_line =
            ReplaseString(copy[k], replacement, replace_type, length, position);
        SaveBacup(rtReplase, new_line, copy[k]);
        doc.Set(at, new_line);
        continue;
      }
      if (replace_type == rtReplase) {
        SaveBacup(rtReplase, replacement, copy[k]);
        doc.Set(at, replacement);
      } else if (replace_type == rtBefore) {
        // Not again when the line in front of the match already is the one to insert.
        if (at == 0 || doc.Line(at - 1) != replacement) {
          SaveBacup(rtDelete, replacement, "");
          doc.Insert(at, replacement);
          ++offset;
        }
      } else if (replace_type == rtAfter) {
        if (at + 1 >= doc.Count() || doc.Line(at + 1) != replacement) {
          SaveBacup(rtDelete, replacement, "");
          doc.Insert(at + 1, replacement);
          ++offset;
        }
      } else if (replace_type == rtDelete) {
        doc.Delete(at);
        SaveDeletedLine(copy[k], at);
        --offset;
        break;  // the line is gone: a further occurrence in it must not delete its neighbour
      }
    }
  }
}

std::string TWMActionReplaseString::ReplaseString(const std::string& line,
                                                  const std::string& replacement,
                                                  std::uint32_t replace_type, std::size_t length,
                                                  std::size_t position) {
  switch (replace_type) {
    case rtReplase:
      return replacement;
    case rtBefore: {
      std::u16string text = Utf8ToUtf16(line);
      text.erase(0, std::min(text.size(), position > 0 ? position - 1 : 0));
      const std::size_t index = std::min(text.size(), position > 0 ? position - 1 : 0);
      text.insert(index, Utf8ToUtf16(replacement));
      return Utf16ToUtf8(text);
    }
    case rtAfter: {
      const std::u16string text = Utf8ToUtf16(line);
      return Utf16ToUtf8(text.substr(0, std::min(length, text.size()))) + replacement;
    }
    default:
      return "";
  }
}

void TWMActionReplaseString::SaveBacup(std::uint32_t replace_type, const std::string& new_text,
                                       const std::string& old_text) {
  if (!rActionManager()->WritingUninstaller()) return;
  ReplaceStringEntry reverse;
  reverse.search_type = stEquals;
  reverse.search = new_text;
  if (replace_type == rtReplase) {
    reverse.replace_type = rtReplase;
    reverse.replacement = old_text;
  } else {
    reverse.replace_type = rtDelete;
  }
  QueueReverse(std::move(reverse));
}

// A deleted line comes back as a line inserted next to a neighbour that is still there: the
// line before it (insert after) or the one after it (insert before), preferring a neighbour that
// occurs once in the file, so that the restore lands in one place only.
void TWMActionReplaseString::SaveDeletedLine(const std::string& line, std::size_t index) {
  if (!rActionManager()->WritingUninstaller()) return;
  const TextDocument& doc = *lines_;
  const bool has_before = index > 0;
  const bool has_after = index < doc.Count();
  const std::string before = has_before ? doc.Line(index - 1) : "";
  const std::string after = has_after ? doc.Line(index) : "";
  // Inserting is skipped where the neighbour on the other side already equals the line.
  const bool after_before_ok = has_before && !(has_after && after == line);
  const bool before_after_ok = has_after && !(has_before && before == line);

  ReplaceStringEntry reverse;
  reverse.search_type = stEquals;
  reverse.replacement = line;
  if (after_before_ok && Occurrences(doc, before) == 1) {
    reverse.search = before;
    reverse.replace_type = rtAfter;
  } else if (before_after_ok && Occurrences(doc, after) == 1) {
    reverse.search = after;
    reverse.replace_type = rtBefore;
  } else if (has_before) {
    reverse.search = before;
    reverse.replace_type = rtAfter;
  } else if (has_after) {
    reverse.search = after;
    reverse.replace_type = rtBefore;
  } else {
    return;  // the file has no line left to anchor on
  }
  QueueReverse(std::move(reverse));
}

void TWMActionReplaseString::QueueReverse(ReplaceStringEntry entry) {
  // Same file and target folder as the change, so the uninstaller edits the file that changed.
  entry.path = current_.path;
  entry.folder = current_.folder;
  entry.inserting = current_.inserting || entry.replace_type != rtReplase;
  reverses_.push_back(std::move(entry));
}

// Newest first: each undo then meets the file as its own change left it.
bool TWMActionReplaseString::WriteReverseRecords() {
  TWMActionManager& m = *rActionManager();
  if (reverses_.empty() || !m.WritingUninstaller()) return true;
  std::vector<std::uint8_t> entry(ReplaceStringEntry::kSize);
  for (auto it = reverses_.rbegin(); it != reverses_.rend(); ++it) {
    it->Write(entry.data());
    ReverseRecordWriter record(m);
    record.Begin(edit_format::kReplaceStringRecord);
    record.Append(entry.data(), entry.size());
    if (const ErrorCode e = record.Commit(); e != err::kSuccess) {
      Fail(m.Phrase(8) + " " + Phrase(13) + " " + std::to_string(e));
      reverses_.clear();
      return false;
    }
  }
  reverses_.clear();
  return true;
}

void TWMActionReplaseString::RecordManualEntry(const ReplaceStringEntry& entry,
                                               const std::string& folder_path) {
  TSPMemIniFile& reg = rActionManager()->ImportRegister();
  if (!reg.ValueExists("ALL", ComponentID())) reg.WriteString("ALL", ComponentID(), ComponentID());
  std::uint64_t previous = 0;
  if (!ParseUnsigned(reg.ReadString(kSection, "STRINGS", ""), &previous)) previous = 0;
  const std::string n = std::to_string(previous + 1);
  reg.WriteString(kSection, "STRINGS", n);
  reg.WriteString(kSection, "SEARCH_STRING" + n, entry.search);
  reg.WriteString(kSection, "REPLASE_STRING" + n, entry.replacement);
  reg.WriteString(kSection, "PATH" + n, entry.path);
  reg.WriteString(kSection, "ENV_PATH" + n, folder_path);
  reg.WriteString(kSection, "SERCH_TYPE" + n, std::to_string(entry.search_type));
  reg.WriteString(kSection, "REPLASE_TYPE" + n, std::to_string(entry.replace_type));
  reg.WriteString(kSection, "INSERTING_STRING" + n, entry.inserting ? "-1" : "0");
}

bool TWMActionReplaseString::WriteToReadme() {
  TWMActionManager& m = *rActionManager();
  const TSPMemIniFile& reg = m.ImportRegister();
  std::vector<std::string>& readme = m.ReadmeLines();
  readme.push_back(Phrase(2));
  std::uint64_t count = 0;
  if (!ParseUnsigned(reg.ReadString(kSection, "STRINGS", ""), &count)) count = 0;
  for (std::uint64_t i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    const std::string folder = reg.ReadString(kSection, "ENV_PATH" + n, "");
    const std::string file = reg.ReadString(kSection, "PATH" + n, "");
    std::uint64_t search_type = 0, replace_type = 0;
    ParseUnsigned(reg.ReadString(kSection, "SERCH_TYPE" + n, ""), &search_type);
    ParseUnsigned(reg.ReadString(kSection, "REPLASE_TYPE" + n, ""), &replace_type);
    readme.push_back("");
    if (folder.empty()) {
      readme.push_back(Phrase(3) + " - [" + Phrase(16) + "]\\" + file);
    } else {
      readme.push_back(Phrase(3) + " - " + path::WithTrailingSeparator(folder) + file);
    }
    readme.push_back(Phrase(4));
    const int match_phrase = search_type == stEquals ? 6 : search_type == stContains ? 7 : 5;
    readme.push_back(Phrase(match_phrase) + " " +
                     reg.ReadString(kSection, "SEARCH_STRING" + n, "") + " " + Phrase(8) + " ");
    if (replace_type <= rtAfter) {
      readme.push_back(Phrase(9 + static_cast<int>(replace_type)) + " " +
                       reg.ReadString(kSection, "REPLASE_STRING" + n, ""));
    }
  }
  return true;
}

}  // namespace quillon
