/*
 * Carries out the text-edit entries of a package record. InstallMod reads the entry count, or
 * hands a restore record marked by TextRestoreFormat::kMarker to ReadTextRestoreRecord; otherwise
 * InstallEntries parses each fixed-size entry. In automatic mode an entry has its path checked,
 * its file loaded into source_ by LoadFile, and is applied by FindString. FindString walks the
 * lines once through a TextEditPass, which writes the file and, while an uninstaller is being
 * written, its undo. entry_ is set only around that call. In manual mode RecordManualEntry stores
 * entries in the import register, and WriteToReadme turns them into instructions.
 */
#include "installer/actions/replace_string_action.h"

#include <algorithm>
#include <optional>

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

// Import-register section for manual-mode entries: RecordManualEntry writes it and WriteToReadme
// reads it back with the same key names.
constexpr const char* kSection = "IMG_STRINGS";

// Linear search, used on the manager's backed-up list so that the "changing file" log line and the
// list entry are added once per path.
bool Listed(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// The last place (UTF-16 position from 1) where `wanted` occurs in the line, 0 for none,
// converting the line piece by piece.
std::size_t LastMatch(TextSource& source, const StreamSpan& line, const std::u16string& wanted) {
  // Example with `wanted` "foo" and pieces "xxfo" and "o bar": the first gives no match, keeps
  // "fo" and sets window_start to 2. The second makes the window "foo bar", where rfind finds 0,
  // so last = 2 + 0 + 1 = 3. A match in a later piece overwrites `last`.
  std::size_t last = 0;
  std::u16string window;         // the end of what came before, too short to hold a match
  std::size_t window_start = 0;  // where window[0] lies in the line
  source.Pieces(line, [&](std::string_view piece) {
    window += Utf8ToUtf16(piece);
    const std::size_t p = window.rfind(wanted);
    if (p != std::u16string::npos && window.size() >= wanted.size()) last = window_start + p + 1;
    // Only wanted.size() - 1 units are carried over: enough for a match split between pieces, too
    // few for one whole match to be found twice.
    const std::size_t keep = std::min(window.size(), wanted.size() - 1);
    window_start += window.size() - keep;
    window.erase(0, window.size() - keep);
  });
  return last;
}

// ReplaseString's insert-before on a line as long as the file: the line from position `p` on,
// with `replacement` put in at its own position `p`, made piece by piece.
ErrorCode InsertInside(TextSource& source, const StreamSpan& line, const std::string& replacement,
                       std::size_t p, const PutText& put) {
  // Reproduces ReplaseString's rtBefore in the original line's coordinates. That rule drops p - 1
  // units and inserts at index p - 1 of what remains, which is unit 2 * (p - 1) of the line.
  // Example: "abcXYZdef" with p = 4 drops "abc" and inserts at unit 6, giving "XYZ-def" for "-".
  const std::size_t skip = p > 0 ? p - 1 : 0;  // units dropped from the front
  const std::size_t insert_at = 2 * skip;      // where the replacement goes, in the line's units
  std::size_t unit = 0;
  bool inserted = false;
  // Each piece covers units [from, to) of the line. A piece wholly before `skip` emits nothing,
  // and the piece holding insert_at is split around the replacement.
  const ErrorCode e = source.Pieces(line, [&](std::string_view piece) {
    const std::u16string wide = Utf8ToUtf16(piece);
    const std::size_t from = unit, to = unit + wide.size();
    unit = to;
    std::size_t a = std::max(from, skip);
    if (a >= to) return;
    if (!inserted && insert_at < to) {
      const std::size_t cut = std::max(a, insert_at);
      put(Utf16ToUtf8(std::u16string_view(wide).substr(a - from, cut - a)));
      put(replacement);
      inserted = true;
      a = cut;
    }
    put(Utf16ToUtf8(std::u16string_view(wide).substr(a - from)));
  });
  // An insert point past the line's end puts the replacement last, as the min() in ReplaseString
  // does for a short line.
  if (!inserted) put(replacement);
  return e;
}

}  // namespace

// Files without a byte-order mark are read in the system code page until SetCodePage changes it.
// Phrase(n) counts from 1 in the lists below: Phrase(1) describes the action, 12 to 15 serve the
// error box and log, and 16 labels the game folder in the readme.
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

// A count equal to TextRestoreFormat::kMarker is no count: it opens an undo record, which
// ReadTextRestoreRecord applies instead of any edit.
void TWMActionReplaseString::InstallMod() {
  TWMActionManager& m = *rActionManager();
  std::uint32_t count = 0;
  if (!m.ReadPackageU32(&count)) return;
  if (count == TextRestoreFormat::kMarker) {
    ReadTextRestoreRecord(*this);
    return;
  }
  InstallEntries(count);
  // Cleared on every exit of InstallEntries, the early failures included, so no pointer to its
  // local entry and no open file outlive the call.
  entry_ = nullptr;
  source_.Close();
}

void TWMActionReplaseString::Fail(const std::string& text) {
  TWMActionManager& m = *rActionManager();
  // The log line comes first. The prompt is skipped in silent runs or when the environment has no
  // prompt service, and the run is marked failed in every case.
  m.Action(this, text, "");
  if (!m.Silent() && m.env().prompts) {
    m.env().prompts->Show(text, Phrase(12), PromptIcon::kError, PromptButtons::kOk);
  }
  RaiseError();
  m.SetFailed();
}

// Each entry edits its file in one pass, which goes to the disk only after its undo is in the
// uninstaller. A file whose undo cannot be kept is not changed, and the run fails: the rollback
// then undoes the edits made before it.
bool TWMActionReplaseString::InstallEntries(std::uint32_t count) {
  TWMActionManager& m = *rActionManager();
  FileSystem& fs = *m.env().files;
  bool stopped = false;  // a file could not be loaded: the rest of the record changes nothing
  // Entries have a fixed size and each is read whole even when it is then skipped, so the next
  // entry starts at the right offset.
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
    // Manual mode records every valid entry, even after `stopped`, since it opens no file.
    if (!m.AutoInstall) {
      RecordManualEntry(entry, folder);
      continue;
    }
    // After a load failure the remaining entries are still read, keeping the package position, but
    // none is applied.
    if (stopped) continue;

    const std::string full_path =
        folder.empty() ? m.rGamePath() + entry.path : path::Join(folder, entry.path);
    // Logged once per path: six entries on one file give one "changing file" line.
    if (!Listed(m.BackedUpList(), full_path)) {
      m.Action(this, path::FileName(entry.path), Phrase(15));
    }
    if (const std::string reason =
            CheckLinks(fs, folder.empty() ? m.rGamePath() : folder, entry.path);
        !reason.empty()) {
      // With m.Installator false a broken link only skips this entry; otherwise it fails the whole
      // run.
      if (!m.Installator) {
        m.Action(this, reason, "");
        continue;
      }
      Fail(reason);
      return false;
    }
    // A missing, unreadable or empty file does not fail the run; it stops the rest of this record.
    if (!LoadFile(full_path)) {
      stopped = true;
      continue;
    }
    if (!Listed(m.BackedUpList(), full_path)) m.BackedUpList().push_back(full_path);
    // Points at this iteration's local entry, whose path and folder key the undo. It is cleared
    // before the entry goes out of scope.
    entry_ = &entry;
    const ErrorCode e = FindString(entry.search, entry.replacement, entry.search_type,
                                   entry.replace_type, entry.inserting);
    entry_ = nullptr;
    if (e != err::kSuccess) {
      // Neither the file nor the uninstaller holds half of the edit.
      Fail(Phrase(14) + full_path + " " + Phrase(13) + " " + std::to_string(e));
      return false;
    }
    // Runs only after the file and its undo have both been written.
    if (ErrorCode r = RefreshStateAfterInstall(m, full_path); r != err::kSuccess) {
      Fail(m.Phrase(8) + " " + Phrase(13) + " " + std::to_string(r));
      return false;
    }
  }
  return true;
}

bool TWMActionReplaseString::LoadFile(const std::string& path) {
  // FindString's TextEditPass writes the result back to path_.
  path_ = path;
  return source_.Open(*rActionManager()->env().files, path, *code_page_);
}

ErrorCode TWMActionReplaseString::FindString(const std::string& search,
                                             const std::string& replacement,
                                             std::uint32_t search_type,
                                             std::uint32_t replace_type, bool inserting) {
  TWMActionManager& m = *rActionManager();
  // A direct call without an entry, or a run writing no uninstaller, edits the file and keeps no
  // undo.
  TextEditPass pass(source_, *m.env().files, path_);
  if (entry_ != nullptr && m.WritingUninstaller()) {
    pass.KeepUndo(*this, edit_format::kReplaceStringRecord, entry_->path, entry_->folder);
  }
  const std::u16string wanted = Utf8ToUtf16(search);
  const std::size_t length = wanted.size();
  // The line in front of the one the walk is at, as the edit has it: whether it is the
  // replacement (an insert before a match is made once).
  bool previous_is_replacement = false;
  std::optional<StreamSpan> previous_kept;
  // A kept source line is compared by content only when asked; for text the pass wrote itself the
  // flag already answers. rtBefore inserting relies on this so that a second run finds the
  // replacement already in front of the match.
  auto previous_equals = [&] {
    return previous_kept ? source_.Equals(*previous_kept, replacement) : previous_is_replacement;
  };
  auto kept = [&](const StreamSpan& line) {
    pass.Keep(line);
    previous_kept = line;
  };
  // Called whenever the pass writes text of its own in place of a source line.
  auto now_text = [&](bool is_replacement) {
    previous_kept.reset();
    previous_is_replacement = is_replacement;
  };
  bool insert_after = false;  // the last match wants the replacement behind it
  bool any_line = false;

  StreamSpan line;
  while (source_.Next(&line)) {
    // The insert pending from rtAfter goes in front of the next line read, so that one line of
    // lookahead can spot an earlier run's insertion.
    if (insert_after) {
      // Not again when the line behind the match already is the one to insert.
      if (!source_.Equals(line, replacement)) {
        pass.Insert(replacement);
        now_text(true);
      }
      insert_after = false;
    }
    const bool previous_line = any_line;
    any_line = true;
    // Where the search text occurs (from 1): the last place decides what the line becomes.
    std::size_t position = 0;
    if (search_type == stBegins || search_type == stEquals) {
      // The start of the line decides: what it gives when not whole is longer than the search.
      bool whole = false;
      // For a 4-byte search the head is capped at 32; `whole` reports whether the line ended
      // within it.
      const std::u16string start = Utf8ToUtf16(source_.Head(line, 4 * search.size() + 16, &whole));
      // Begins: the head's first `length` units equal the search, so an empty search matches every
      // line. Equals: the line must end inside the head and match it exactly.
      if (search_type == stBegins ? start.size() >= length && start.compare(0, length, wanted) == 0
                                  : whole && start == wanted) {
        position = 1;
      }
    } else if (search_type == stContains && length > 0) {
      // An empty search keeps position 0 here, so a contains search for "" changes no line.
      position = LastMatch(source_, line, wanted);
    }
    if (position == 0) {
      kept(line);
      continue;
    }
    // Not inserting: the matched line itself is rewritten by ReplaseString rather than a line
    // being added or removed; rtDelete here leaves an empty line.
    if (!inserting) {
      // For rtBefore, lines over 64 KiB are not read whole: InsertInside streams the same result
      // into the pass.
      if (replace_type == rtBefore && line.text_size() > (64u << 10)) {
        pass.SetFrom(line, [&](const PutText& put) {
          return InsertInside(source_, line, replacement, position, put);
        });
        // The streamed line still holds the rest of the original, so it is never taken for the
        // replacement.
        now_text(false);
        continue;
      }
      std::string original;
      // rtBefore needs the whole line and rtAfter only its first `length` units. rtReplase and
      // rtDelete use none of it, so `original` stays empty.
      if (replace_type == rtBefore || replace_type == rtAfter) {
        bool whole = false;
        original = replace_type == rtBefore ? source_.Head(line, line.text_size(), &whole)
                                            : source_.Head(line, 4 * length + 16, &whole);
      }
      const std::string text = ReplaseString(original, replacement, replace_type, length, position);
      pass.Set(line, text);
      // For rtDelete with an empty replacement the emptied line counts as the replacement too.
      now_text(text == replacement);
      continue;
    }
    if (replace_type == rtReplase) {
      pass.Set(line, replacement);
      now_text(true);
    } else if (replace_type == rtBefore) {
      // The first line always gets the insert. A later match gets it only when the line emitted
      // just before is not already the replacement.
      if (!previous_line || !previous_equals()) {
        pass.Insert(replacement);
        now_text(true);
      }
      kept(line);
    } else if (replace_type == rtAfter) {
      kept(line);
      insert_after = true;
    } else if (replace_type == rtDelete) {
      // The previous-line state is left alone, because the line before the next one is again the
      // line that preceded the deleted one.
      pass.Delete(line);
    }
  }
  // A match on the last line has no following line to check, so the replacement is appended at the
  // end.
  if (insert_after) pass.Insert(replacement);
  const ErrorCode e = pass.Finish();
  undo_bytes_ = pass.undo_bytes();
  // The source is closed after every pass, so a further edit must call LoadFile again.
  source_.Close();
  return e;
}

std::string TWMActionReplaseString::ReplaseString(const std::string& line,
                                                  const std::string& replacement,
                                                  std::uint32_t replace_type, std::size_t length,
                                                  std::size_t position) {
  switch (replace_type) {
    case rtReplase:
      return replacement;
    // Example with position 4 on "abcXYZdef": three units are erased, leaving "XYZdef", and "-"
    // goes in at index 3, giving "XYZ-def". Position 1 erases nothing and puts the replacement in
    // front.
    case rtBefore: {
      std::u16string text = Utf8ToUtf16(line);
      text.erase(0, std::min(text.size(), position > 0 ? position - 1 : 0));
      const std::size_t index = std::min(text.size(), position > 0 ? position - 1 : 0);
      text.insert(index, Utf8ToUtf16(replacement));
      return Utf16ToUtf8(text);
    }
    // Keeps the line's first `length` units, whatever the match position, and appends the
    // replacement. "key 7" with length 4 gives "key 42"; a line shorter than `length` is kept
    // whole.
    case rtAfter: {
      const std::u16string text = Utf8ToUtf16(line);
      return Utf16ToUtf8(text.substr(0, std::min(length, text.size()))) + replacement;
    }
    // rtDelete and any unknown type give an empty line.
    default:
      return "";
  }
}

void TWMActionReplaseString::RecordManualEntry(const ReplaceStringEntry& entry,
                                               const std::string& folder_path) {
  TSPMemIniFile& reg = rActionManager()->ImportRegister();
  // The component is listed under ALL once, with its own ID as the value.
  if (!reg.ValueExists("ALL", ComponentID())) reg.WriteString("ALL", ComponentID(), ComponentID());
  std::uint64_t previous = 0;
  // A missing or unparsable counter restarts the numbering, so the first entry gets 1.
  if (!ParseUnsigned(reg.ReadString(kSection, "STRINGS", ""), &previous)) previous = 0;
  const std::string n = std::to_string(previous + 1);
  reg.WriteString(kSection, "STRINGS", n);
  reg.WriteString(kSection, "SEARCH_STRING" + n, entry.search);
  reg.WriteString(kSection, "REPLASE_STRING" + n, entry.replacement);
  reg.WriteString(kSection, "PATH" + n, entry.path);
  // An empty folder path marks the game folder; WriteToReadme shows it with the game-folder
  // phrase.
  reg.WriteString(kSection, "ENV_PATH" + n, folder_path);
  reg.WriteString(kSection, "SERCH_TYPE" + n, std::to_string(entry.search_type));
  reg.WriteString(kSection, "REPLASE_TYPE" + n, std::to_string(entry.replace_type));
  // True is stored as "-1" and false as "0".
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
    // An unreadable type stays 0, which shows as a begins search and a replace.
    ParseUnsigned(reg.ReadString(kSection, "SERCH_TYPE" + n, ""), &search_type);
    ParseUnsigned(reg.ReadString(kSection, "REPLASE_TYPE" + n, ""), &replace_type);
    readme.push_back("");
    if (folder.empty()) {
      readme.push_back(Phrase(3) + " - [" + Phrase(16) + "]\\" + file);
    } else {
      readme.push_back(Phrase(3) + " - " + path::WithTrailingSeparator(folder) + file);
    }
    readme.push_back(Phrase(4));
    // Search types 0, 1 and 2 pick phrases 5, 6 and 7; any other value falls back to 5.
    const int match_phrase = search_type == stEquals ? 6 : search_type == stContains ? 7 : 5;
    readme.push_back(Phrase(match_phrase) + " " +
                     reg.ReadString(kSection, "SEARCH_STRING" + n, "") + " " + Phrase(8) + " ");
    // Replace types 0 to 2 map to phrases 9 to 11, and rtDelete adds no line with a text.
    if (replace_type <= rtAfter) {
      readme.push_back(Phrase(9 + static_cast<int>(replace_type)) + " " +
                       reg.ReadString(kSection, "REPLASE_STRING" + n, ""));
    }
  }
  return true;
}

}  // namespace quillon
