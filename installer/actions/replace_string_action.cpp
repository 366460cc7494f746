#include "installer/actions/replace_string_action.h"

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

constexpr const char* kSection = "IMG_STRINGS";

bool Listed(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// Where `wanted` occurs in line i of `doc` (UTF-16 positions from 1, overlapping ones too),
// converting the line piece by piece.
std::vector<std::size_t> FindAll(const TextDocument& doc, std::size_t i,
                                 const std::u16string& wanted) {
  std::vector<std::size_t> positions;
  std::u16string window;        // the end of what came before, too short to hold a match
  std::size_t window_start = 0;  // where window[0] lies in the line
  doc.LinePieces(i, [&](std::string_view piece) {
    window += Utf8ToUtf16(piece);
    for (std::size_t p = window.find(wanted); p != std::u16string::npos;
         p = window.find(wanted, p + 1)) {
      positions.push_back(window_start + p + 1);
    }
    const std::size_t keep = std::min(window.size(), wanted.size() - 1);
    window_start += window.size() - keep;
    window.erase(0, window.size() - keep);
  });
  return positions;
}

}  // namespace

TWMActionReplaseString::TWMActionReplaseString() : code_page_(&SystemCodePage()) {
  GetLinks();
  SetComponentID(format::kReplaceString);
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
  std::uint32_t count = 0;
  if (!m.ReadPackageU32(&count)) return;
  if (count == TextRestoreFormat::kMarker) {
    ReadTextRestoreRecord(*this);
    return;
  }
  documents_.clear();
  // A record cut short by a read failure changes nothing (the run has failed already).
  if (InstallEntries(count) && m.AutoInstall) SaveDocuments();
  documents_.clear();
  lines_ = &scratch_;
}

// Each file goes to the disk only after its undo is in the uninstaller. A file whose undo cannot
// be kept is not changed, and the run fails: the rollback then undoes the files saved before it.
void TWMActionReplaseString::SaveDocuments() {
  TWMActionManager& m = *rActionManager();
  FileSystem& fs = *m.env().files;
  for (const auto& [full_path, edited_file] : documents_) {
    std::vector<std::size_t> line_starts;
    const std::string edited = edited_file.document.Build(&line_starts);
    if (edited == edited_file.document.Loaded()) continue;
    if (m.WritingUninstaller()) {
      if (ErrorCode e = WriteTextRestoreRecord(*this, edit_format::kReplaceStringRecord,
                                               edited_file.path, edited_file.folder,
                                               edited_file.document, edited, line_starts);
          e != err::kSuccess) {
        Fail(m.Phrase(8) + " " + Phrase(13) + " " + std::to_string(e));
        return;
      }
    }
    if (ErrorCode e = edited_file.document.Write(fs, full_path, edited); e != err::kSuccess) {
      // The change did not happen although its undo is recorded: the run has failed.
      Fail(Phrase(14) + full_path + " " + Phrase(13) + " " + std::to_string(e));
      return;
    }
    if (ErrorCode e = RefreshStateAfterInstall(m, full_path); e != err::kSuccess) {
      Fail(m.Phrase(8) + " " + Phrase(13) + " " + std::to_string(e));
      return;
    }
  }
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
    const ReplaceStringEntry entry = ReplaceStringEntry::Parse(raw);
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
    if (const std::string reason =
            CheckLinks(fs, folder.empty() ? m.rGamePath() : folder, entry.path);
        !reason.empty()) {
      if (!m.Installator) {
        m.Action(this, reason, "");
        continue;
      }
      Fail(reason);
      return false;
    }
    if (!LoadFile(full_path)) {
      stopped = true;
      continue;
    }
    EditedFile& edited_file = documents_.at(full_path);
    if (edited_file.path.empty()) {
      edited_file.path = entry.path;
      edited_file.folder = entry.folder;
    }
    if (!Listed(m.BackedUpList(), full_path)) m.BackedUpList().push_back(full_path);
    FindString(entry.search, entry.replacement, entry.search_type, entry.replace_type,
               entry.inserting);
  }
  return true;
}

bool TWMActionReplaseString::LoadFile(const std::string& path) {
  // A file edited earlier in this record is taken as that entry left it.
  auto it = documents_.find(path);
  if (it != documents_.end()) {
    lines_ = &it->second.document;
    return lines_->Count() > 0;
  }
  EditedFile edited_file;
  if (!edited_file.document.Load(*rActionManager()->env().files, path, *code_page_)) return false;
  lines_ = &documents_.emplace(path, std::move(edited_file)).first->second.document;
  return true;
}

void TWMActionReplaseString::FindString(const std::string& search, const std::string& replacement,
                                        std::uint32_t search_type, std::uint32_t replace_type,
                                        bool inserting) {
  TextDocument& doc = *lines_;
  const std::size_t count = doc.Count();
  const std::u16string wanted = Utf8ToUtf16(search);
  const std::size_t length = wanted.size();
  // Lines inserted minus lines deleted so far: line k as the search began is line k + offset of
  // `doc`, and it still holds what it held then when the walk reaches it.
  std::ptrdiff_t offset = 0;

  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t line_at = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(k) + offset);
    std::vector<std::size_t> positions;  // from 1, one per match
    if (search_type == stBegins || search_type == stEquals) {
      // The start of the line decides: what it gives when not whole is longer than the search.
      bool whole = false;
      const std::u16string start =
          Utf8ToUtf16(doc.LineStart(line_at, 4 * search.size() + 16, &whole));
      if (search_type == stBegins ? start.size() >= length && start.compare(0, length, wanted) == 0
                                  : whole && start == wanted) {
        positions.push_back(1);
      }
    } else if (search_type == stContains && length > 0) {
      positions = FindAll(doc, line_at, wanted);
    }
    if (positions.empty()) continue;
    // The whole line as the search met it, only for the replacements that keep part of it.
    const bool keeps_part = !inserting && (replace_type == rtBefore || replace_type == rtAfter);
    const std::string original = keeps_part ? doc.Line(line_at) : std::string();

    for (std::size_t position : positions) {
      const std::size_t at = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(k) + offset);
      if (!inserting) {
        doc.Set(at, ReplaseString(original, replacement, replace_type, length, position));
        continue;
      }
      if (replace_type == rtReplase) {
        doc.Set(at, replacement);
      } else if (replace_type == rtBefore) {
        // Not again when the line in front of the match already is the one to insert.
        if (at == 0 || doc.Line(at - 1) != replacement) {
          doc.Insert(at, replacement);
          ++offset;
        }
      } else if (replace_type == rtAfter) {
        if (at + 1 >= doc.Count() || doc.Line(at + 1) != replacement) {
          doc.Insert(at + 1, replacement);
          ++offset;
        }
      } else if (replace_type == rtDelete) {
        doc.Delete(at);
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
