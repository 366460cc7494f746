/*
 * Tests the replace-string action in two ways. Direct LoadFile and FindString calls on a fake file
 * system with code page 1251 check the matching and editing rules. They also compare streamed
 * long-line edits with the whole-line ReplaseString, and keep no undo since no entry is set.
 * EditRig builds installer packages from entries, then installs and uninstalls them. Those tests
 * check byte-identical round trips, old-style restore records, rollback after a later failure, and
 * injected open and write failures. They also cover lines changed or moved before the uninstall,
 * and manual mode's register keys and readme.
 */
#include "installer/actions/replace_string_action.h"

#include <gtest/gtest.h>

#include "installer/actions/text_edit.h"

#include <algorithm>
#include <random>

#include "installer/actions/testing/text_lines.h"
#include "installer/game/testing/engine_rig.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

using testing::CopyPayload;
using testing::EditRig;
using testing::TextLines;
using testing::EntryPayload;
using Lines = std::vector<std::string>;

// Builds an entry in the order of its fields; an empty folder means the game folder.
ReplaceStringEntry Entry(std::uint32_t search_type, std::uint32_t replace_type,
                         const std::string& path, const std::string& search,
                         const std::string& replacement, bool inserting,
                         const std::string& folder = "") {
  ReplaceStringEntry e;
  e.search_type = search_type;
  e.replace_type = replace_type;
  e.path = path;
  e.search = search;
  e.replacement = replacement;
  e.inserting = inserting;
  e.folder = folder;
  return e;
}

// Every line, the last one included, ends in CRLF.
std::string Join(const Lines& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

TEST(ReplaceStringTest, FindStringCases) {
  struct Case {
    const char* name;
    Lines lines;
    ReplaceStringEntry entry;
    int runs;
    Lines expected;
  };
  // The first two numbers of Entry are the search type (0 begins, 1 equals, 2 contains) and the
  // replace type (0 replace, 1 before, 2 after, 3 delete), as the action's enums define them.
  // Cases with two runs feed the first run's output to the second and expect no further change.
  const Case cases[] = {
      {"insert before, twice, goes in once",
       {"a", "key=1", "b"},
       Entry(1, 1, "", "key=1", "new", true),
       2,
       {"a", "new", "key=1", "b"}},
      {"insert after, twice, goes in once",
       {"a", "x"},
       Entry(1, 2, "", "a", "y", true),
       2,
       {"a", "y", "x"}},
      {"two occurrences in one line insert once before it",
       {"x foo foo"},
       Entry(2, 1, "", "foo", "ins", true),
       1,
       {"ins", "x foo foo"}},
      {"begins with, replace whole lines",
       {"abc=1", "abd=2", "x"},
       Entry(0, 0, "", "ab", "z", true),
       1,
       {"z", "z", "x"}},
      {"shorter lines never begin with the text",
       {"ke", "key"},
       Entry(0, 0, "", "key", "k", true),
       1,
       {"ke", "k"}},
      {"delete every equal line", {"a", "b", "a"}, Entry(1, 3, "", "a", "", true), 1, {"b"}},
      {"a line deleted for one occurrence takes no neighbour with it",
       {"foo foo", "keep"},
       Entry(2, 3, "", "foo", "", true),
       1,
       {"keep"}},
      {"inside the line: keep the key, replace the rest",
       {"key 7", "other 7"},
       Entry(0, 2, "", "key ", "42", false),
       1,
       {"key 42", "other 7"}},
      {"inside the line: insert before a line start",
       {"value"},
       Entry(1, 1, "", "value", "# ", false),
       1,
       {"# value"}},
      {"inside the line: contains, insert before",
       {"abcXYZdef"},
       Entry(2, 1, "", "XYZ", "-", false),
       1,
       {"XYZ-def"}},
      {"inside the line: delete empties it",
       {"k=1", "x"},
       Entry(0, 3, "", "k", "", false),
       1,
       {"", "x"}},
      {"an empty text is contained nowhere", {"a"}, Entry(2, 0, "", "", "z", true), 1, {"a"}},
      {"characters, not bytes", {"ключ 1"}, Entry(0, 2, "", "ключ ", "2", false), 1, {"ключ 2"}},
  };
  // Each case gets a fresh environment, manager and action, so no state carries over.
  for (const Case& c : cases) {
    FakeEnv fake;
    TWMActionManager manager(fake.env());
    TWMActionReplaseString action;
    // Files without a BOM are read as 1251, the form the cases write them in.
    action.SetCodePage(SingleByteCodePage(1251));
    action.wActionManager(&manager);
    fake.files.WriteWholeFile("C:\\f.txt", "");
    for (int run = 0; run < c.runs; ++run) {
      // Later runs read the file back and rejoin its lines, so the second run sees exactly what
      // the first wrote.
      const std::string text = run == 0 ? Join(c.lines) : Join(TextLines(fake, "C:\\f.txt", *SingleByteCodePage(1251)));
      // The code page of the file: write what 1251 would.
      fake.files.WriteWholeFile("C:\\f.txt", SingleByteCodePage(1251)->FromUtf8(text));
      ASSERT_TRUE(action.LoadFile("C:\\f.txt")) << c.name;
      const ReplaceStringEntry& e = c.entry;
      // FindString closes the file, so each run loads it again first.
      action.FindString(e.search, e.replacement, e.search_type, e.replace_type, e.inserting);
    }
    EXPECT_EQ(TextLines(fake, "C:\\f.txt", *SingleByteCodePage(1251)), c.expected) << c.name;
  }
}

// A long line is searched piece by piece: a match where two pieces meet, overlapping matches and
// the first characters decide as in the whole line, in each encoding a file may have.
TEST(ReplaceStringTest, LongLinesAreSearchedAsWholeOnes) {
  struct Form {
    const char* name;
    std::string bom;
    int unit;  // 1: bytes, 2: UTF-16 LE
  };
  // Three stored forms: cp1251 without a BOM, UTF-8 with a BOM, and UTF-16 LE with a BOM.
  const Form forms[] = {{"cp1251", "", 1}, {"utf-8", "\xEF\xBB\xBF", 1}, {"utf-16", "\xFF\xFE", 2}};
  const std::u16string filler = u"ab\x0416 \U0001F600";  // pairs and Cyrillic in UTF-16
  // A fixed seed makes each round repeat exactly.
  std::mt19937 rng(5);
  for (const Form& form : forms) {
    for (int round = 0; round < 8; ++round) {
      SCOPED_TRACE(std::string(form.name) + " round " + std::to_string(round));
      // The line grows to at least 140000 UTF-16 units. Byte forms draw only from the first four
      // filler characters, which cp1251 can hold, while UTF-16 also draws the surrogate pair.
      std::u16string line;
      while (line.size() < 140000) line += filler[rng() % (form.unit == 2 ? filler.size() : 4)];
      // The needle near where 64 KiB of stored bytes end, or anywhere; sometimes twice,
      // overlapping.
      const std::u16string needle = round % 3 == 0 ? u"zzz" : u"z\x0416z";
      // Width assumed per character when aiming the needle at a byte offset: 2 for UTF-16 and
      // UTF-8, 1 for cp1251.
      const std::size_t width = form.unit == 2 ? 2 : (form.bom.empty() ? 1 : 2);
      // Odd rounds aim within a few units of 65536 / width - 3 (for cp1251, 65533 to 65538); the
      // others go anywhere below 130000.
      std::size_t at = round % 2 ? 65536 / width - 3 + rng() % 6 : rng() % 130000;
      // Stepping past a high surrogate keeps the inserted text from splitting a pair.
      if (at > 0 && line[at - 1] >= 0xD800 && line[at - 1] < 0xDC00) ++at;
      // Rounds 0, 3 and 6 insert "zzzz" for the needle "zzz", which gives two overlapping matches,
      // the last one unit later.
      line.insert(at, round % 3 == 0 ? u"zzzz" : needle);
      const std::string text = Utf16ToUtf8(line);
      std::string stored;
      if (form.unit == 2) {
        // Each unit is written low byte first, as UTF-16 LE requires.
        for (char16_t c : line) stored += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
      } else {
        stored = form.bom.empty() ? SingleByteCodePage(1251)->FromUtf8(text) : text;
      }
      using A = TWMActionReplaseString;
      // The line after one search on a fresh copy of the file.
      auto edit = [&](const std::string& search, const std::string& replacement,
                      std::uint32_t search_type, std::uint32_t replace_type) {
        // A fresh environment per call, so edits never accumulate between checks.
        FakeEnv fake;
        TWMActionManager manager(fake.env());
        A action;
        action.SetCodePage(SingleByteCodePage(1251));
        action.wActionManager(&manager);
        fake.files.WriteWholeFile("C:\\f.txt", form.bom + stored);
        EXPECT_TRUE(action.LoadFile("C:\\f.txt"));
        // An empty search skips the edit, so the call only reads the line back as stored.
        if (!search.empty()) action.FindString(search, replacement, search_type, replace_type, false);
        return TextLines(fake, "C:\\f.txt", *SingleByteCodePage(1251)).at(0);
      };
      // `whole` is the line as the reader decodes it, the reference for every check below.
      const std::string whole = edit("", "", 0, 0);
      const std::u16string wide = Utf8ToUtf16(whole);
      // The replacement keeps the line from the last match on, so that match shows.
      std::size_t last = std::u16string::npos;
      // The next find starts one unit on, so overlapping occurrences are counted and `last` ends
      // at the final one.
      for (std::size_t p = wide.find(needle); p != std::u16string::npos;
           p = wide.find(needle, p + 1)) {
        last = p;
      }
      ASSERT_NE(last, std::u16string::npos);
      // The streamed contains edit must equal the whole-line ReplaseString at the last match,
      // counted from 1.
      EXPECT_TRUE(edit(Utf16ToUtf8(needle), "R", A::stContains, A::rtBefore) ==
                  A::ReplaseString(whole, "R", A::rtBefore, needle.size(), last + 1));
      // The start decides a "begins" search; "equals" takes the whole line.
      const std::size_t n = wide[4] >= 0xD800 && wide[4] < 0xDC00 ? 6 : 5;  // a pair stays whole
      const std::string start = Utf16ToUtf8(wide.substr(0, n));
      EXPECT_EQ(edit(start, "B", A::stBegins, A::rtReplase), "B");
      // One character more than the line's start no longer matches, so the line comes back
      // unchanged in size; the same holds for equals below.
      EXPECT_EQ(edit(start + "q", "B", A::stBegins, A::rtReplase).size(), whole.size());
      EXPECT_EQ(edit(whole, "E", A::stEquals, A::rtReplase), "E");
      EXPECT_EQ(edit(whole + "q", "E", A::stEquals, A::rtReplase).size(), whole.size());
    }
  }
}

TEST(ReplaceStringTest, ReplaseStringCases) {
  using A = TWMActionReplaseString;
  // Replace types 0 to 3 in order. Replace gives the replacement, and before at position 1
  // prefixes. Before at position 4 drops three units, then inserts at index 3. After keeps the
  // first four units, or the whole of a shorter line. Delete gives an empty string.
  EXPECT_EQ(A::ReplaseString("key 7", "x", 0, 4, 1), "x");
  EXPECT_EQ(A::ReplaseString("key 7", "# ", 1, 4, 1), "# key 7");
  EXPECT_EQ(A::ReplaseString("abcXYZdef", "-", 1, 3, 4), "XYZ-def");
  EXPECT_EQ(A::ReplaseString("key 7", "42", 2, 4, 1), "key 42");
  EXPECT_EQ(A::ReplaseString("ab", "42", 2, 4, 1), "ab42");
  EXPECT_EQ(A::ReplaseString("key 7", "42", 3, 4, 1), "");
}

// One file edited by entries on different lines, one of them deleting the line next to one a
// later entry replaces, and the last line (which has no line break) deleted.
TEST(ReplaceStringTest, InstallThenUninstallLeavesTheFileByteIdentical) {
  EditRig rig;
  const std::string original = "[cfg]\r\nspeed 7\r\nname=old\r\ngone=1\r\nkeep=1\r\nanchor\r\ntail";
  rig.Write("data\\cfg.txt", original);
  rig.WriteInstaller({{5, EntryPayload<ReplaceStringEntry>({
                              Entry(1, 3, "data\\cfg.txt", "gone=1", "", true),
                              Entry(1, 0, "data\\cfg.txt", "name=old", "name=new", true),
                              Entry(0, 2, "data\\cfg.txt", "speed ", "9", false),
                              Entry(1, 1, "data\\cfg.txt", "keep=1", "before=1", true),
                              Entry(1, 2, "data\\cfg.txt", "anchor", "after=1", true),
                              Entry(1, 3, "data\\cfg.txt", "tail", "", true),
                          })}});
  TWMActionManager& m = rig.Install();
  ASSERT_FALSE(m.Failed());
  // Entries run in order, each a full pass: after=1 goes in between anchor and tail, then tail is
  // deleted, so after=1 ends the file without a break.
  EXPECT_EQ(rig.Read("data\\cfg.txt"),
            "[cfg]\r\nspeed 9\r\nname=new\r\nbefore=1\r\nkeep=1\r\nanchor\r\nafter=1");
  // Six entries on the same path log "Changing file" only once.
  EXPECT_EQ(rig.log[1], "Changing file:  cfg.txt");

  rig.Uninstall();
  EXPECT_EQ(rig.Read("data\\cfg.txt"), original);
}

// Lines far longer than the pieces a file is read in: the edit and its undo stream, and the
// uninstaller keeps the old line once (the new one only by its size and digest).
TEST(ReplaceStringTest, LongLinesAreEditedAndPutBackAndTheirUndoHoldsTheOldLineOnce) {
  EditRig rig;
  // Each line is 600006 bytes with "needle" at position 300001.
  const std::string line = std::string(300000, 'a') + "needle" + std::string(300000, 'b');
  const std::string original = "head\r\n" + line + "\r\n" + line + "\r\ntail";
  rig.Write("long.txt", original);
  rig.WriteInstaller({{5, EntryPayload<ReplaceStringEntry>(
                              {Entry(2, 1, "long.txt", "needle", "R", false),
                               Entry(1, 2, "long.txt", "tail", "after", true)})}});
  ASSERT_FALSE(rig.Install().Failed());
  // The expected line follows the whole-line rule: drop 300000 units, then insert "R" 300000 units
  // into the rest.
  const std::string edited = TWMActionReplaseString::ReplaseString(line, "R", 1, 6, 300001);
  EXPECT_EQ(rig.Read("long.txt"), "head\r\n" + edited + "\r\n" + edited + "\r\ntail\r\nafter");
  const std::size_t uninstaller = rig.fake.files.ReadWholeFile(EditRig::kUninstaller)->size();
  const std::size_t installer = rig.fake.files.ReadWholeFile(EditRig::kInstaller)->size();
  // The bound admits both old lines plus a margin. Also keeping both new lines would add about 2 *
  // line.size() more bytes and exceed it.
  EXPECT_LT(uninstaller, installer + 2 * line.size() + 4096);
  rig.Uninstall();
  EXPECT_EQ(rig.Read("long.txt"), original);
  // No temporary edit file may be left beside the target.
  EXPECT_FALSE(rig.fake.files.FileExists(std::string(EditRig::kGame) + "long.txt.quillon-edit"));
}

// An uninstaller written by an earlier installer keeps the lines the install wrote whole
// (version 1 of the record); it still puts the old ones back.
TEST(ReplaceStringTest, AnEarlierUninstallersRecordStillPutsTheLinesBack) {
  EditRig rig;
  rig.Write("a.txt", "x=1\r\nk=2\r\nz=3\r\n");
  ByteWriter record;
  // A hand-built record in the whole-lines form. Its one hunk holds the line as the install wrote
  // it and the line as it was.
  record.U32(TextRestoreFormat::kMarker);
  record.U32(TextRestoreFormat::kVersionWhole);
  record.U32(5);
  record.Text("a.txt");
  record.U32(0);
  record.U8(static_cast<std::uint8_t>(TextUnit::kByte));
  record.U8(0);
  record.U32(1);                  // one hunk
  record.U32(1);                  // at line 1
  record.U32(1);                  // of one line
  record.U32(5);
  record.Text("k=2\r\n");         // as the install wrote it
  record.U32(5);
  record.Text("k=1\r\n");         // as it was
  // The package marks itself as an uninstaller and carries the record raw as action N5.
  testing::PackageBytes package;
  package.Count(1).ModDescription(format::kRoleUninstaller, 2, "Mod");
  package.Count(1).Raw('N', 5, record.bytes());
  const std::vector<std::uint8_t> bytes = testing::MakeInstaller(package.bytes());
  // Written straight to the uninstaller's place, so Uninstall runs it without any install.
  rig.fake.files.WriteWholeFile(EditRig::kUninstaller, std::string(bytes.begin(), bytes.end()));
  rig.Uninstall();
  EXPECT_EQ(rig.Read("a.txt"), "x=1\r\nk=1\r\nz=3\r\n");
}

TEST(ReplaceStringTest, DeletedLinesComeBackBesideANeighbourThatOccursOnce) {
  struct Case {
    const char* name;
    std::string file;
    std::string deleted;
  };
  // LF-only files in which the deleted line is first, or its neighbours repeat or equal it, or it
  // follows a blank line. In each, the undo must put it back in its own place.
  const Case cases[] = {
      {"first line", "del\nb\nc\n", "del"},
      {"line before it repeats", "x\ndel\ny\nx\n", "del"},
      {"neighbours equal the line", "del\ndel\ndel\nq\n", "del"},
      {"after a blank line", "a\n\ndel\nb\n", "del"},
  };
  for (const Case& c : cases) {
    EditRig rig;
    rig.Write("t.txt", c.file);
    rig.WriteInstaller(
        {{5, EntryPayload<ReplaceStringEntry>({Entry(1, 3, "t.txt", c.deleted, "", true)})}});
    ASSERT_FALSE(rig.Install().Failed());
    // The line with its break must be gone, whichever position it had.
    EXPECT_EQ(rig.Read("t.txt").find(c.deleted + "\n"), std::string::npos) << c.name;
    rig.Uninstall();
    EXPECT_EQ(rig.Read("t.txt"), c.file) << c.name;
  }
}

TEST(ReplaceStringTest, CodePageAndBomFilesRoundTrip) {
  EditRig rig;
  const std::string cyrillic = "\xCA\xEB\xFE\xF7=1\r\n\xC8\xEC\xFF=2\r\n";  // "Ключ=1", "Имя=2"
  const std::string bom = "\xEF\xBB\xBFkey=1\nline\n";
  rig.Write("ru.txt", cyrillic);
  rig.Write("bom.txt", bom);
  // ru.txt has no BOM, so it is decoded in the code page set through prepare; bom.txt carries a
  // UTF-8 BOM and LF breaks.
  rig.WriteInstaller({{5, EntryPayload<ReplaceStringEntry>({
                              Entry(0, 0, "ru.txt", "Имя=", "Имя=Ж", true),
                              Entry(1, 1, "bom.txt", "line", "новая", true),
                          })}});
  // Sets the code page on the engine's own action instance before the install runs.
  rig.prepare = [](EngineComponents& c) {
    c.WMActionReplaseString1.SetCodePage(SingleByteCodePage(1251));
  };
  rig.Install();
  // Ж is written back as the cp1251 byte C6, and CRLF stays.
  EXPECT_EQ(rig.Read("ru.txt"), "\xCA\xEB\xFE\xF7=1\r\n\xC8\xEC\xFF=\xC6\r\n");
  // The BOM and the LF endings are kept around the inserted line.
  EXPECT_EQ(rig.Read("bom.txt"), "\xEF\xBB\xBFkey=1\nновая\nline\n");
  rig.Uninstall();
  EXPECT_EQ(rig.Read("bom.txt"), bom);
  EXPECT_EQ(rig.Read("ru.txt"), cyrillic);
}

TEST(ReplaceStringTest, AFileTheSamePackageCreatedIsGoneAfterUninstall) {
  EditRig rig;
  // Taken before anything is installed. After the uninstall, with the uninstaller file itself
  // removed, the tree must match it, so the copied and then edited file leaves nothing behind.
  const TreeSnapshot before = rig.fake.files.Snapshot(EditRig::kGame);
  rig.WriteInstaller(
      {{1, CopyPayload("new.txt", "a=1\r\nb=2\r\n")},
       {5, EntryPayload<ReplaceStringEntry>({Entry(1, 0, "new.txt", "b=2", "b=3", true),
                                             Entry(1, 3, "new.txt", "a=1", "", true)})}});
  ASSERT_FALSE(rig.Install().Failed());
  EXPECT_EQ(rig.Read("new.txt"), "b=3\r\n");
  rig.Uninstall();
  rig.fake.files.DeleteFile(EditRig::kUninstaller);
  EXPECT_EQ(rig.fake.files.Snapshot(EditRig::kGame), before);
}

TEST(ReplaceStringTest, ALaterFailureRollsEveryEditBack) {
  EditRig rig;
  rig.Write("a.txt", "x=1\r\ny=2");
  rig.Write("h.cfg", "INFERNUS 1\r\n");
  rig.Write("locked.dat", "old");
  // Locking locked.dat makes the copy, the last action, fail after the text, settings and registry
  // edits have succeeded.
  rig.fake.files.Lock(std::string(EditRig::kGame) + "locked.dat");
  SettingsEntry setting;
  setting.path = "h.cfg";
  setting.key = "INFERNUS";
  setting.values = "2";
  RegistryEntry model;
  model.model = 411;
  rig.WriteInstaller(
      {{5, EntryPayload<ReplaceStringEntry>(
               {Entry(1, 0, "a.txt", "x=1", "x=9", true), Entry(1, 3, "a.txt", "y=2", "", true)})},
       {6, EntryPayload<SettingsEntry>({setting})},
       {7, EntryPayload<RegistryEntry>({model})},
       {1, CopyPayload("locked.dat", "new")}});
  TWMActionManager& m = rig.Install();
  EXPECT_TRUE(m.Failed());
  // The failure rolls back every earlier action: both text files read as before and no model key
  // remains.
  EXPECT_EQ(rig.Read("a.txt"), "x=1\r\ny=2");
  EXPECT_EQ(rig.Read("h.cfg"), "INFERNUS 1\r\n");
  std::vector<std::string> models;
  rig.fake.registry.ListSubKeys(RegistryRoot::kLocalMachine,
                                "SOFTWARE\\Halvorn\\GTA San Andreas\\"
                                "43B05DCD0720B299725698DF9965227A\\Models",
                                &models);
  EXPECT_TRUE(models.empty());
}

// Whichever write fails, the file is either edited with its undo kept, or left as it was.
TEST(ReplaceStringTest, AWriteFailureNeverLeavesAnEditWithoutItsUndo) {
  const std::string original = "a\r\nb\r\nc\r\n";
  // Fails each of the first 12 writes of the install in turn.
  for (std::uint64_t n = 1; n <= 12; ++n) {
    EditRig rig;
    rig.Write("t.txt", original);
    rig.WriteInstaller(
        {{5, EntryPayload<ReplaceStringEntry>(
                 {Entry(1, 0, "t.txt", "a", "A", true), Entry(1, 3, "t.txt", "b", "", true)})}});
    rig.fake.files.ResetCounters();
    rig.fake.files.FailWriteAt(n);
    TWMActionManager& m = rig.Install();
    rig.fake.files.FailWriteAt(0);
    // A failed run must leave the file untouched, and a finished one must uninstall back to the
    // original.
    if (m.Failed()) {
      EXPECT_EQ(rig.Read("t.txt"), original) << "write " << n;
      continue;
    }
    EXPECT_EQ(rig.Read("t.txt"), "A\r\nc\r\n") << "write " << n;
    rig.Uninstall();
    EXPECT_EQ(rig.Read("t.txt"), original) << "write " << n;
  }
}

// Whichever open or write of the uninstall fails, each edit is undone whole or not at all (the
// file is as the install left it after some of its edits, never half of one, and no file is left
// beside it), and running the uninstaller again gives the original back.
TEST(ReplaceStringTest, AnUndoFailingAtAnyStepFinishesWhenRunAgain) {
  // The long line exceeds the 64 KiB streaming threshold for the middle entry, and the last line,
  // without a break, is deleted by the third.
  const std::string original = "a\r\nb\r\n" + std::string(200000, 'l') + "\r\nc";
  const std::vector<ReplaceStringEntry> entries = {Entry(1, 0, "t.txt", "a", "A", true),
                                                   Entry(2, 1, "t.txt", "lll", "R", false),
                                                   Entry(1, 3, "t.txt", "c", "", true)};
  auto install = [&](EditRig& rig, std::size_t count) {
    rig.Write("t.txt", original);
    rig.WriteInstaller({{5, EntryPayload<ReplaceStringEntry>(std::vector<ReplaceStringEntry>(
                                entries.begin(), entries.begin() + count))}});
    ASSERT_FALSE(rig.Install().Failed());
  };
  std::vector<std::string> states;  // after none, one, two and all of the edits
  // Installing only the first `count` entries records the file after each prefix of the edits.
  for (std::size_t count = 0; count <= entries.size(); ++count) {
    EditRig rig;
    install(rig, count);
    states.push_back(rig.Read("t.txt"));
  }
  // A clean uninstall counts its opens and writes, which bound the failure points tried below.
  std::uint64_t writes = 0, opens = 0;
  {
    EditRig rig;
    install(rig, entries.size());
    rig.fake.files.ResetCounters();
    rig.Uninstall();
    ASSERT_EQ(rig.Read("t.txt"), original);
    writes = rig.fake.files.write_calls();
    opens = rig.fake.files.open_calls();
  }
  for (const bool fail_open : {false, true}) {
    // The first open is the uninstaller's own: without it nothing runs.
    for (std::uint64_t n = fail_open ? 2 : 1; n <= (fail_open ? opens : writes); ++n) {
      SCOPED_TRACE(std::string(fail_open ? "failing open " : "failing write ") +
                   std::to_string(n));
      EditRig rig;
      install(rig, entries.size());
      rig.fake.files.ResetCounters();
      if (fail_open) {
        rig.fake.files.FailOpenAt(n);
      } else {
        rig.fake.files.FailWriteAt(n);
      }
      rig.Uninstall();
      rig.fake.files.FailOpenAt(0);
      rig.fake.files.FailWriteAt(0);
      const std::string now = rig.Read("t.txt");
      // After any failing step the file may only be one of the recorded states: each edit undone
      // whole or not at all.
      EXPECT_NE(std::find(states.begin(), states.end(), now), states.end());
      // The uninstaller must still exist after a partial run so it can run again.
      if (now != original) {
        ASSERT_TRUE(rig.fake.files.FileExists(EditRig::kUninstaller));
        rig.Uninstall();
      }
      EXPECT_EQ(rig.Read("t.txt"), original);
      std::vector<DirEntry> listed;
      rig.fake.files.List(std::string(EditRig::kGame), &listed);
      // No temporary file with the ".quillon-" prefix may remain.
      for (const DirEntry& e : listed) EXPECT_EQ(e.name.find(".quillon-"), std::string::npos);
    }
  }
}

TEST(ReplaceStringTest, UndoEditsTheFileInTheEntrysTargetFolder) {
  EditRig rig;
  // The folder DOCUMENTS resolves to the player's documents folder here. A file with the same
  // relative path in the game folder must stay as it is.
  const std::string docs = "C:\\Users\\Player\\Documents\\GTA San Andreas User Files\\gta_sa.set";
  rig.fake.files.MakeDirectories("C:\\Users\\Player\\Documents\\GTA San Andreas User Files");
  rig.fake.files.WriteWholeFile(docs, "fov=70\r\n");
  rig.Write("GTA San Andreas User Files\\gta_sa.set", "fov=70\r\n");  // a decoy in the game
  rig.WriteInstaller(
      {{5, EntryPayload<ReplaceStringEntry>({Entry(1, 0, "GTA San Andreas User Files\\gta_sa.set",
                                                   "fov=70", "fov=90", true, "DOCUMENTS")})}});
  rig.Install();
  EXPECT_EQ(rig.fake.files.ReadWholeFile(docs).value(), "fov=90\r\n");
  rig.Uninstall();
  EXPECT_EQ(rig.fake.files.ReadWholeFile(docs).value(), "fov=70\r\n");
  EXPECT_EQ(rig.Read("GTA San Andreas User Files\\gta_sa.set"), "fov=70\r\n");
}

TEST(ReplaceStringTest, MissingOrEmptyFileStopsTheRecordQuietly) {
  EditRig rig;
  rig.Write("empty.txt", "");
  rig.Write("b.txt", "x\r\n");
  // Each record stops at its first empty or missing file. b.txt follows one in both records, so it
  // is never edited, and the run does not fail.
  rig.WriteInstaller(
      {{5, EntryPayload<ReplaceStringEntry>(
               {Entry(1, 0, "empty.txt", "", "y", true), Entry(1, 0, "b.txt", "x", "y", true)})},
       {5, EntryPayload<ReplaceStringEntry>({Entry(1, 0, "missing.txt", "x", "y", true),
                                             Entry(1, 0, "b.txt", "x", "z", true)})}});
  TWMActionManager& m = rig.Install();
  EXPECT_FALSE(m.Failed());
  EXPECT_EQ(rig.Read("empty.txt"), "");
  EXPECT_EQ(rig.Read("b.txt"), "x\r\n");
  // The missing file is not created.
  EXPECT_FALSE(rig.fake.files.FileExists(std::string(EditRig::kGame) + "missing.txt"));
}

TEST(ReplaceStringTest, UnsafePathChangesNothing) {
  EditRig rig;
  rig.fake.files.WriteWholeFile("C:\\Games\\outside.txt", "x\r\n");
  // The relative path climbs out of the game folder, so IsSafeRelative rejects it and the file
  // outside stays as it was.
  rig.WriteInstaller(
      {{5, EntryPayload<ReplaceStringEntry>({Entry(1, 0, "..\\outside.txt", "x", "y", true)})}});
  rig.Install();
  EXPECT_EQ(rig.fake.files.ReadWholeFile("C:\\Games\\outside.txt").value(), "x\r\n");
}

TEST(ReplaceStringTest, ManualModeWritesInstructions) {
  EditRig rig;
  rig.WriteInstaller({{5, EntryPayload<ReplaceStringEntry>({
                              Entry(0, 2, "data\\a.txt", "key ", "42", false),
                              Entry(1, 3, "b.txt", "old", "", true, "DOCUMENTS"),
                          })}});
  // Run with the second argument false: the entries go to the import register and the readme, not
  // to files.
  TWMActionManager& m = rig.Run(EditRig::kInstaller, false);
  const TSPMemIniFile& reg = m.ImportRegister();
  EXPECT_EQ(reg.ReadString("ALL", "N5", ""), "N5");
  EXPECT_EQ(reg.ReadString("IMG_STRINGS", "STRINGS", ""), "2");
  // Entry 1 is not inserting ("0") and entry 2 is ("-1").
  EXPECT_EQ(reg.ReadString("IMG_STRINGS", "INSERTING_STRING1", ""), "0");
  EXPECT_EQ(reg.ReadString("IMG_STRINGS", "INSERTING_STRING2", ""), "-1");
  // DOCUMENTS is stored as its resolved path; the game folder would be stored empty.
  EXPECT_EQ(reg.ReadString("IMG_STRINGS", "ENV_PATH2", ""), "C:\\Users\\Player\\Documents");
  const std::string readme =
      rig.fake.files.ReadWholeFile("C:\\Games\\GTA\\mod\\readme.txt").value_or("");
  // The delete entry adds no replace line after its search line.
  for (const char* line :
       {"1) Editing text files:\r\nMake changes to text files \r\n\r\n",
        "in the file - [Game folder]\\data\\a.txt\r\nFind the line, which\r\nbegins with: key  and "
        "\r\ninsert after this line: 42\r\n",
        "in the file - C:\\Users\\Player\\Documents\\b.txt\r\nFind the line, which\r\n"
        "completely coincides with the line: old and \r\n---"}) {
    EXPECT_NE(readme.find(line), std::string::npos) << line << "\n---\n" << readme;
  }
  // Manual mode writes no file; Read reports the absent one as "<missing>".
  EXPECT_EQ(rig.Read("data\\a.txt"), "<missing>");
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

TEST(ReplaceStringTest, ALineChangedSinceTheInstallIsLeftAndTheRestIsRestored) {
  EditRig rig;
  rig.Write("a.txt", "k=1\r\nmid\r\nk=1\r\n");
  rig.WriteInstaller({{5, EntryPayload<ReplaceStringEntry>({Entry(0, 0, "a.txt", "k=", "k=2", true)})}});
  ASSERT_FALSE(rig.Install().Failed());
  ASSERT_EQ(rig.Read("a.txt"), "k=2\r\nmid\r\nk=2\r\n");
  // The player changes the second edited line after the install.
  rig.Write("a.txt", "k=2\r\nmid\r\nk=mine\r\n");
  rig.log.clear();
  EXPECT_FALSE(rig.Uninstall().Failed());
  // The first edited line goes back, while the changed one stays and is logged, and the run does
  // not fail.
  EXPECT_EQ(rig.Read("a.txt"), "k=1\r\nmid\r\nk=mine\r\n");
  EXPECT_NE(std::find(rig.log.begin(), rig.log.end(),
                      "a.txt: line 3 was changed since the install and is left as it is"),
            rig.log.end());
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// The undo finds the install's lines by their content where lines the player added or removed
// moved them; lines it cannot find are counted, and an undo run again changes nothing.
TEST(ReplaceStringTest, TheUndoFindsMovedLinesAndCountsTheOnesItCannotUndo) {
  struct Case {
    std::string name;
    std::string after_install;  // the file as the player left it
    std::string after_uninstall;
    std::uint32_t changed;
  };
  // `changed` counts edited lines the undo could not match. Added or removed lines elsewhere only
  // move the matches.
  const std::vector<Case> cases = {
      {"untouched", "k=2\r\nmid\r\nk=2\r\n", "k=1\r\nmid\r\nk=1\r\n", 0},
      {"line added above", "new\r\nk=2\r\nmid\r\nk=2\r\n", "new\r\nk=1\r\nmid\r\nk=1\r\n", 0},
      {"lines added above and between", "a\r\nb\r\nk=2\r\nmid\r\nmore\r\nk=2\r\n",
       "a\r\nb\r\nk=1\r\nmid\r\nmore\r\nk=1\r\n", 0},
      {"line removed between", "k=2\r\nk=2\r\n", "k=1\r\nk=1\r\n", 0},
      {"edited line changed", "k=2\r\nmid\r\nk=mine\r\n", "k=1\r\nmid\r\nk=mine\r\n", 1},
      {"both changed", "k=a\r\nmid\r\nk=b\r\n", "k=a\r\nmid\r\nk=b\r\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditRig rig;
    rig.Write("a.txt", "k=1\r\nmid\r\nk=1\r\n");
    rig.WriteInstaller(
        {{5, EntryPayload<ReplaceStringEntry>({Entry(0, 0, "a.txt", "k=", "k=2", true)})}});
    ASSERT_FALSE(rig.Install().Failed());
    ASSERT_EQ(rig.Read("a.txt"), "k=2\r\nmid\r\nk=2\r\n");
    rig.Write("a.txt", c.after_install);
    TWMActionManager& first = rig.Uninstall();
    EXPECT_FALSE(first.Failed());
    EXPECT_EQ(first.ChangedSinceInstall(), c.changed);
    EXPECT_EQ(rig.Read("a.txt"), c.after_uninstall);
    // Run again (as after an uninstall that stopped elsewhere): what was undone stays.
    TWMActionManager& again = rig.Uninstall();
    EXPECT_FALSE(again.Failed());
    // The second run finds nothing more to undo and reports the same count.
    EXPECT_EQ(again.ChangedSinceInstall(), c.changed);
    EXPECT_EQ(rig.Read("a.txt"), c.after_uninstall);
  }
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

TEST(ReplaceStringTest, AReadOnlyFileIsEditedAndUndoneAndStaysReadOnly) {
  EditRig rig;
  rig.Write("a.txt", "k=1\r\n");
  const std::string full = std::string(EditRig::kGame) + "a.txt";
  // Marked read-only before the install; the edit and its undo must both go through and leave the
  // attribute set.
  rig.fake.files.SetAttributes(full, attr::kReadOnly);
  auto read_only = [&] {
    std::uint32_t attributes = 0;
    // False also when the attributes cannot be read.
    return rig.fake.files.GetAttributes(full, &attributes) == err::kSuccess &&
           (attributes & attr::kReadOnly) != 0;
  };
  rig.WriteInstaller(
      {{5, EntryPayload<ReplaceStringEntry>({Entry(0, 0, "a.txt", "k=", "k=2", true)})}});
  ASSERT_FALSE(rig.Install().Failed());
  EXPECT_EQ(rig.Read("a.txt"), "k=2\r\n");
  EXPECT_TRUE(read_only());
  EXPECT_FALSE(rig.Uninstall().Failed());
  EXPECT_EQ(rig.Read("a.txt"), "k=1\r\n");
  EXPECT_TRUE(read_only());
}

}  // namespace
}  // namespace quillon
