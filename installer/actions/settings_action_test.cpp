/*
 * Tests the settings action against a fake file system. It covers the blank-stripping and
 * key-counting helpers on fixed lines, and ReplaceStr on one-line files with a recording handler.
 * A seeded random run compares the streaming key test with a rule applied to whole lines. Full
 * install and uninstall runs go through EditRig packages. Each ReplaceStr case builds its own
 * manager and action, because ReplaceStr edits the file last given to LoadFile. The rig tests
 * check the file bytes after install, after uninstall and after an injected write failure, and
 * check the import register and readme in manual mode.
 */
#include "installer/actions/settings_action.h"

#include <gtest/gtest.h>

#include "installer/actions/text_edit.h"
#include "installer/platform/text_services.h"

#include <algorithm>
#include <random>

#include "installer/actions/testing/text_lines.h"
#include "installer/game/testing/engine_rig.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

using testing::EditRig;
using testing::TextLines;
using testing::EntryPayload;

// Builds one settings record; key_index defaults to 0, so only the redirect test passes another
// index.
SettingsEntry Setting(const std::string& path, const std::string& key, const std::string& values,
                      std::uint8_t key_index = 0) {
  SettingsEntry e;
  e.path = path;
  e.key = key;
  e.values = values;
  e.key_index = key_index;
  return e;
}

TEST(GameSettingsTest, DeleteSpecSimboAndGetKeyCount) {
  std::vector<int> positions;
  // Blanks sit at indices 8, 9, 10 and 12; each position is the index plus one less the blanks
  // before it, so 9-0, 10-1, 11-2 and 13-3 give 9, 9, 9 and 10.
  EXPECT_EQ(TWMActionGTASettings::DeleteSpecSimbo("INFERNUS   1 2", &positions), "INFERNUS12");
  EXPECT_EQ(positions, (std::vector<int>{9, 9, 9, 10}));
  EXPECT_EQ(TWMActionGTASettings::DeleteSpecSimbo("\tA B ", &positions), "AB");
  EXPECT_EQ(positions, (std::vector<int>{1, 2}));  // the last character is not examined

  struct Case {
    const char* line;
    const char* key;
    int count;
  };
  // Traced for "BANS HEE 1" and key BANSHEE: B, A, N, S count 4, the inner blank 5, H, E, E 8, the
  // next blank 9, and '1' stops the walk because the whole key is used; in "KEYX 1" the X breaks
  // the match after 3.
  const Case cases[] = {
      {"INFERNUS   1 2", "INFERNUS", 11},
      {"BANS HEE 1", "BANSHEE", 9},
      {"  A\tB 5", "A B", 6},
      {"KEYX 1", "KEY", 3},
      {"INFERNUS ", "INFERNUS", 8},  // the walk stops before the last character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TWMActionGTASettings::GetKeyCount(c.line, c.key), c.count) << c.line;
  }
}

TEST(GameSettingsTest, ReplaceStrCases) {
  struct Case {
    const char* name;
    std::string line;
    std::string key;
    std::string expected;
    std::string old_remainder;  // "" when the line does not match
  };
  // The key column is 12, so an 8-character key gets 4 padding blanks plus the separating one, and
  // a 16-character key gets only the separator. The old remainder starts one unit before
  // GetKeyCount's count: count 11 on the first line gives " 1 2 3" from unit 10. The new line
  // always uses the key as given, so "BANS HEE" becomes "BANSHEE".
  const Case cases[] = {
      {"padded to the key column", "INFERNUS   1 2 3", "INFERNUS", "INFERNUS     9 9", " 1 2 3"},
      {"a longer key gets one blank", "LANDSTALKER_LONG 1", "LANDSTALKER_LONG",
       "LANDSTALKER_LONG 9 9", " 1"},
      {"no blank after the key", "BANSHEE2 1 2", "BANSHEE", "BANSHEE2 1 2", ""},
      {"blanks inside the line are ignored", "BANS HEE 1 2", "BANSHEE", "BANSHEE      9 9", " 1 2"},
      {"leading blanks and tabs", "\t INFERNUS\t5", "INFERNUS", "INFERNUS     9 9", "\t5"},
      {"other line", "CHEETAH 1", "INFERNUS", "CHEETAH 1", ""},
  };
  for (const Case& c : cases) {
    FakeEnv fake;
    TWMActionManager manager(fake.env());
    TWMActionGTASettings action;
    action.wActionManager(&manager);
    std::vector<std::pair<std::string, std::string>> raised;
    // Only a handler other than the default one makes ReplaceStr build the old remainder and raise
    // the event, so this lambda lets each matching case check it.
    action.OnNewFindedString = [&](TObject*, const std::string& key, const std::string& old) {
      raised.emplace_back(key, old);
    };
    fake.files.WriteWholeFile("C:\\h.dat", c.line + "\r\n");
    manager.wGamePath("C:\\");
    ASSERT_TRUE(action.LoadFile("C:\\h.dat"));
    action.ReplaceStr(c.key, "9 9");
    EXPECT_EQ(TextLines(fake, "C:\\h.dat", SystemCodePage()), std::vector<std::string>{c.expected}) << c.name;
    if (c.old_remainder.empty()) {
      EXPECT_TRUE(raised.empty()) << c.name;
    } else {
      ASSERT_EQ(raised.size(), 1u) << c.name;
      EXPECT_EQ(raised[0], std::make_pair(c.key, c.old_remainder)) << c.name;
    }
  }
}

// The key test looks only at how a line begins, reading a long line further only while that does
// not tell yet. Random lines, short and far longer than the first look (their key around where
// it ends), against the rule as it reads on whole lines: the line without blanks and tabs,
// trimmed, begins with the key, and the blank or tab list holds the key's length plus one.
TEST(GameSettingsTest, KeysAreFoundInLongLinesAsInWholeOnes) {
  // Same trimming as the action's Trim: units at or below the space are dropped from both ends.
  auto trim = [](const std::u16string& t) {
    std::size_t a = 0, b = t.size();
    while (a < b && t[a] <= u' ') ++a;
    while (b > a && t[b - 1] <= u' ') --b;
    return t.substr(a, b - a);
  };
  // pick(n, 2) skips "A" and "B", so keys and leads drawn that way carry no letters from the first
  // two entries.
  const std::vector<std::string> alphabet = {"A", "B", " ", "\t", "\x01", "\xC3\xA9",
                                             "\xF0\x9F\x98\x80"};
  // Fixed seed, so every run sees the same 3000 lines.
  std::mt19937 rng(3);
  auto pick = [&](std::size_t n, std::size_t from) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += alphabet[from + rng() % (alphabet.size() - from)];
    return out;
  };
  FakeEnv fake;
  TWMActionManager manager(fake.env());
  manager.wGamePath("C:\\");
  TWMActionGTASettings action;
  action.wActionManager(&manager);
  std::string raised;
  action.OnNewFindedString = [&](TObject*, const std::string&, const std::string& old) {
    raised = old;
  };
  int matches = 0;
  for (int round = 0; round < 3000; ++round) {
    // One key in twenty is only blanks and a tab, which strips to an empty k; the rest are one to
    // three entries from the whole alphabet or from the part without A and B.
    const std::string key = rng() % 20 == 0 ? " \t " : pick(1 + rng() % 3, rng() % 2 ? 0 : 2);
    // A run of blanks and control characters long enough to carry the key past the first look.
    const std::string lead = round % 2 ? pick(rng() % 4, 2) : std::string(250 + rng() % 20, ' ');
    // Half the lines carry the key right after the lead; the rest put three random entries there.
    // Two in three get 300 to 339 more entries, so the line runs past the first look.
    const std::string line = lead + (rng() % 2 ? key : pick(3, 0)) + pick(rng() % 8, 0) +
                             (rng() % 3 ? pick(300 + rng() % 40, 0) : "");
    std::vector<int> positions;
    const std::u16string k =
        trim(Utf8ToUtf16(TWMActionGTASettings::DeleteSpecSimbo(key, nullptr)));
    const std::u16string s =
        trim(Utf8ToUtf16(TWMActionGTASettings::DeleteSpecSimbo(line, &positions)))
            .substr(0, k.size());
    // A blank or tab after exactly k.size() non-blank characters is the one DeleteSpecSimbo
    // records as position k.size()+1.
    const bool expected =
        s == k && std::count(positions.begin(), positions.end(), static_cast<int>(k.size()) + 1);
    const std::u16string wide = Utf8ToUtf16(line);
    const int from = TWMActionGTASettings::GetKeyCount(line, key);
    // The expected event text is the line from unit count-1 on, clamped to the line's length, as
    // ReplaceStr's TextFromUnit cuts it.
    const std::string remainder =
        Utf16ToUtf8(wide.substr(std::min<std::size_t>(from > 0 ? from - 1 : 0, wide.size())));

    // A second line follows so the tested line is not the file's last; the file is rewritten and
    // reloaded each round because ReplaceStr closes its source.
    fake.files.WriteWholeFile("C:\\h.dat", "\xEF\xBB\xBF" + line + "\r\nnext");
    ASSERT_TRUE(action.LoadFile("C:\\h.dat"));
    // The sentinel shows whether the event was raised at all this round.
    raised = "<none>";
    action.ReplaceStr(key, "1");
    SCOPED_TRACE("key \"" + key + "\" line \"" + line + "\"");
    // A matching line is replaced by the key, padding and "1", so the first line differs from the
    // original exactly when the rule expects a match.
    ASSERT_EQ(TextLines(fake, "C:\\h.dat", SystemCodePage()).at(0) != line, expected);
    EXPECT_EQ(raised, expected ? remainder : "<none>");
    matches += expected;
  }
  // At least 300 of the 3000 rounds must match, so the comparison cannot pass on mismatches alone.
  EXPECT_GT(matches, 300);
}

TEST(GameSettingsTest, InstallThenUninstallPutsTheOldValuesBack) {
  EditRig rig;
  // The last line has no line break and BANSHEE is followed by a tab, so the uninstall check
  // covers both.
  rig.Write("data\\handling.cfg", "; comment\r\nINFERNUS   1 2\r\nCHEETAH 3 4\r\nBANSHEE\t5 6");
  // Two records for the same file: the first sets INFERNUS and BANSHEE, the second sets INFERNUS
  // again.
  rig.WriteInstaller(
      {{6, EntryPayload<SettingsEntry>({
               Setting("data\\handling.cfg", "INFERNUS", "7 8"),
               Setting("data\\handling.cfg", "BANSHEE", "9 9"),
           })},
       {6, EntryPayload<SettingsEntry>({Setting("data\\handling.cfg", "INFERNUS", "0 0")})}});
  ASSERT_FALSE(rig.Install().Failed());
  // The second record works on the file as the first left it.
  const std::string five(5, ' '), six(6, ' ');
  // INFERNUS (8 characters) gets 4 padding blanks plus one, BANSHEE (7) gets 5 plus one; the
  // comment and CHEETAH lines stay as they were.
  EXPECT_EQ(rig.Read("data\\handling.cfg"),
            "; comment\r\nINFERNUS" + five + "0 0\r\nCHEETAH 3 4\r\nBANSHEE" + six + "9 9");
  // This line comes from Phrase(7) and the file name, logged only while the file is not yet in the
  // backed-up list.
  EXPECT_EQ(rig.log[1], "Changing the settings:  handling.cfg");

  rig.Uninstall();
  // Every line comes back byte for byte, its own spacing too; a line changed twice gets what it
  // had before the first change.
  EXPECT_EQ(rig.Read("data\\handling.cfg"), "; comment\r\nINFERNUS   1 2\r\nCHEETAH 3 4\r\nBANSHEE\t5 6");
}

// Whichever write fails, the line is either changed with its undo kept, or left as it was.
TEST(GameSettingsTest, AWriteFailureNeverLeavesAChangeWithoutItsUndo) {
  const std::string original = "INFERNUS 1 2\r\n";
  // Each round fails a different write, from the first to the twelfth, on a fresh rig.
  for (std::uint64_t n = 1; n <= 12; ++n) {
    EditRig rig;
    rig.Write("h.cfg", original);
    rig.WriteInstaller({{6, EntryPayload<SettingsEntry>({Setting("h.cfg", "INFERNUS", "7")})}});
    rig.fake.files.ResetCounters();
    rig.fake.files.FailWriteAt(n);
    TWMActionManager& m = rig.Install();
    rig.fake.files.FailWriteAt(0);
    // The old values back, as they were or as the undo writes them.
    const std::string restored = "INFERNUS      1 2\r\n";
    if (m.Failed()) {
      EXPECT_TRUE(rig.Read("h.cfg") == original || rig.Read("h.cfg") == restored)
          << "write " << n << ": " << rig.Read("h.cfg");
      continue;
    }
    // On success INFERNUS gets 4 padding blanks plus one before the new value 7.
    EXPECT_EQ(rig.Read("h.cfg"), "INFERNUS     7\r\n") << "write " << n;
    rig.Uninstall();
    EXPECT_EQ(rig.Read("h.cfg"), restored) << "write " << n;
  }
}

TEST(GameSettingsTest, KeyIndexRedirectsThroughTheDescriptionStore) {
  EditRig rig;
  rig.Write("h.cfg", "INFERNUS 1\r\nCHEETAH 2\r\n");
  rig.prepare = [](EngineComponents& c) {
    c.manager().DescriptionStore().WriteString("N6", "3", "CHEETAH");
  };
  // key_index 3 finds "CHEETAH" under N6, so the entry's INFERNUS key is replaced and the CHEETAH
  // line is edited: 7 characters, 5 padding blanks plus one.
  rig.WriteInstaller({{6, EntryPayload<SettingsEntry>({Setting("h.cfg", "INFERNUS", "5", 3)})}});
  rig.Install();
  EXPECT_EQ(rig.Read("h.cfg"), "INFERNUS 1\r\nCHEETAH      5\r\n");
}

TEST(GameSettingsTest, MissingFileStopsTheRestAndUnsafePathStopsThePackage) {
  EditRig rig;
  rig.Write("h.cfg", "INFERNUS 1\r\n");
  // none.cfg does not exist, so LoadFile fails and InstallMod reads the second entry without
  // applying it; the run is still not failed.
  rig.WriteInstaller({{6, EntryPayload<SettingsEntry>({Setting("none.cfg", "INFERNUS", "5"),
                                                       Setting("h.cfg", "INFERNUS", "5")})}});
  EXPECT_FALSE(rig.Install().Failed());
  EXPECT_EQ(rig.Read("h.cfg"), "INFERNUS 1\r\n");

  rig.fake.files.DeleteFile(EditRig::kUninstaller);
  // The safe first entry does not save the package: the unsafe second path refuses it whole.
  rig.WriteInstaller({{6, EntryPayload<SettingsEntry>({Setting("h.cfg", "INFERNUS", "5"),
                                                       Setting("..\\x.cfg", "INFERNUS", "5")})}});
  // Refused as the package is loaded, before any record runs.
  testing::PackageRig refused(rig.fake);
  EXPECT_FALSE(refused.Load(EditRig::kInstaller));
  EXPECT_NE(refused.result.package_error.find("unsafe path"), std::string::npos)
      << refused.result.package_error;
  EXPECT_EQ(rig.Read("h.cfg"), "INFERNUS 1\r\n");
}

TEST(GameSettingsTest, ManualModeWritesInstructions) {
  EditRig rig;
  // The entry with an empty key is not recorded, so the count for data\h.cfg stops at 2.
  rig.WriteInstaller({{6, EntryPayload<SettingsEntry>({Setting("data\\h.cfg", "INFERNUS", "1 2"),
                                                       Setting("data\\h.cfg", "CHEETAH", "3"),
                                                       Setting("data\\h.cfg", "", "4")})}});
  // This run records the entries in the import register instead of editing files, as the register
  // checks below show.
  TWMActionManager& m = rig.Run(EditRig::kInstaller, false);
  EXPECT_EQ(m.ImportRegister().ReadString("IMG_SETTINGS", "data\\h.cfg", ""), "2");
  EXPECT_EQ(m.ImportRegister().ReadString("IMG_SETTINGS_data\\h.cfg", "REPLACE_VALUE2", ""),
            "CHEETAH 3");
  const std::string readme =
      rig.fake.files.ReadWholeFile("C:\\Games\\GTA\\mod\\readme.txt").value_or("");
  // Phrases are joined without a blank, so "Replace the lines with the settings" and "with:" run
  // together.
  const std::string expected =
      "1) Replacement options for transport(Make changes to text files)\r\n\r\n"
      "In the file - [Game folder]\\data\\h.cfg\r\nReplace the lines with the settingswith:\r\n"
      "INFERNUS 1 2\r\nCHEETAH 3\r\n---";
  EXPECT_NE(readme.find(expected), std::string::npos) << readme;
}

}  // namespace
}  // namespace quillon
