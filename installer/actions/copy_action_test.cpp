#include "installer/actions/copy_action.h"

#include <gtest/gtest.h>

#include "installer/game/testing/engine_rig.h"
#include "installer/game/engine_components.h"
#include "installer/package/text_file.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

using namespace testing;

const std::string kGame = kGamePath;

bool Logged(const RunResult& r, const std::string& line) {
  return std::find(r.log.begin(), r.log.end(), line) != r.log.end();
}

TEST(CopyActionTest, ErrorBoxIsWordedBySystemErrorCode) {
  struct Case {
    std::string language;
    ErrorCode code;
    std::string text;
    std::string title;
  };
  const std::vector<Case> cases = {
      {"EN", err::kSharingViolation,
       "Copying cannot be completed! One of the files is locked by another process! The previous "
       "actions will be rolled back",
       "Error!"},
      {"EN", err::kLockViolation,
       "Copying cannot be completed! One of the files is locked by another process! The previous "
       "actions will be rolled back",
       "Error!"},
      {"EN", err::kDiskFull,
       "Copying cannot be completed! Out of disk space! The previous actions will be rolled back",
       "Error!"},
      {"EN", err::kWriteFault,
       "Copying cannot be completed! Error code - 29 The previous actions will be rolled back",
       "Error!"},
      {"RU", err::kDiskFull,
       "Не удается завершить операцию копирования! Недостаточно места на диске! Будет "
       "произведен откат предыдущих действий.",
       "Ошибка!"},
      {"DE", err::kSharingViolation,
       "Kopieren kann nicht abgeschlossen werden! Eine\u00A0Datei wird von einem anderen Prozess "
       "gesperrt! Die vorangegangen Aktionen werden zuruckgesetzt",
       "Irrung"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FakeEnv fake;
    PrepareMachine(fake, ActionPackage().Copy({{"a.txt", "new"}, {"b.txt", "bytes"}}));
    fake.files.WriteWholeFile(kGame + "\\b.txt", "old");
    // An uninstaller from before: this run writes none, so the first write is the copy's own.
    fake.files.WriteWholeFile(kUninstallerPath, "earlier");
    if (c.code == err::kSharingViolation || c.code == err::kLockViolation) {
      fake.files.Lock(kGame + "\\b.txt", c.code);
    } else {
      fake.files.FailWriteAt(2, c.code);
    }
    const RunResult r = RunInstaller(fake, {.language = c.language});
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.errors, 1);
    ASSERT_EQ(fake.prompts.shown().size(), 1u);
    EXPECT_EQ(fake.prompts.shown()[0].text, c.text);
    EXPECT_EQ(fake.prompts.shown()[0].title, c.title);
    EXPECT_EQ(fake.prompts.shown()[0].icon, PromptIcon::kError);
  }
}

TEST(CopyActionTest, SilentRunShowsNoBoxButLogsTheFailure) {
  FakeEnv fake;
  PrepareMachine(fake, ActionPackage().Copy({{"sub\\b.txt", "bytes"}}));
  fake.files.WriteWholeFile(kGame + "\\sub\\b.txt", "old");
  fake.files.Lock(kGame + "\\sub\\b.txt");
  const RunResult r = RunInstaller(fake, {.silent = true});
  EXPECT_TRUE(r.failed);
  EXPECT_TRUE(fake.prompts.shown().empty());
  EXPECT_TRUE(Logged(r, "Copying a file:  b.txt"));
  EXPECT_TRUE(Logged(r, "Error copying file:  b.txt"));
  EXPECT_TRUE(Logged(r, "Rolling back changes..."));
}

// Files are written over the ones they replace; whatever of an old file lies past the new
// one's end must go, and come back on uninstall.
TEST(CopyActionTest, EmptyFilesAndFilesAcrossChunksArriveWhole) {
  FakeEnv fake;
  const std::string big(3 * (1 << 20) + 17, 'q');
  const std::string bigger(4 * (1 << 20), 'o');
  PrepareMachine(fake, ActionPackage().Copy({{"empty.dat", ""},
                                             {"a\\b\\big.img", big},
                                             {"old_empty.dat", ""},
                                             {"old_bigger.img", big}}));
  fake.files.WriteWholeFile(kGame + "\\old_empty.dat", "old bytes");
  fake.files.WriteWholeFile(kGame + "\\old_bigger.img", bigger);
  const RunResult r = RunInstaller(fake);
  ASSERT_FALSE(r.failed);
  EXPECT_EQ(fake.files.ReadWholeFile(kGame + "\\empty.dat"), "");
  EXPECT_EQ(fake.files.ReadWholeFile(kGame + "\\A\\B\\big.img"), big);
  EXPECT_EQ(fake.files.ReadWholeFile(kGame + "\\old_empty.dat"), "");
  EXPECT_TRUE(fake.files.ReadWholeFile(kGame + "\\old_bigger.img") == big);
  ASSERT_FALSE(RunUninstaller(fake).failed);
  EXPECT_EQ(fake.files.ReadWholeFile(kGame + "\\old_empty.dat"), "old bytes");
  EXPECT_TRUE(fake.files.ReadWholeFile(kGame + "\\old_bigger.img") == bigger);
}

// Read-only files the mod replaces or deletes come back with their bytes and their attributes.
TEST(CopyActionTest, ReadOnlyTargetIsReplacedAndComesBackOnUninstall) {
  FakeEnv fake;
  PrepareMachine(fake, ActionPackage()
                           .Copy({{"ro.cfg", "new"}, {"big.img", std::string(3 << 20, 'n')}})
                           .Delete({{"gone.dat"}}));
  fake.files.set_concurrent_reads(true);  // the big file is written in the background
  const std::vector<std::pair<std::string, std::string>> files = {
      {"ro.cfg", "original"}, {"big.img", "original image"}, {"gone.dat", "deleted"}};
  for (const auto& [name, bytes] : files) {
    fake.files.WriteWholeFile(kGame + "\\" + name, bytes);
    fake.files.SetAttributes(kGame + "\\" + name, attr::kReadOnly);
  }
  ASSERT_FALSE(RunInstaller(fake).failed);
  EXPECT_EQ(fake.files.ReadWholeFile(kGame + "\\ro.cfg"), "new");
  ASSERT_FALSE(RunUninstaller(fake).failed);
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    EXPECT_EQ(fake.files.ReadWholeFile(kGame + "\\" + name), bytes);
    std::uint32_t attributes = 0;
    ASSERT_EQ(fake.files.GetAttributes(kGame + "\\" + name, &attributes), err::kSuccess);
    EXPECT_NE(attributes & attr::kReadOnly, 0u);
  }
}

// Paths and folder names that must never be written: the run fails and rolls back.
TEST(CopyActionTest, UnsafePackagePathsAreRefusedAndTheRunRollsBack) {
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"..\\outside.txt", ""},
      {"a\\..\\..\\outside.txt", ""},
      {"a/../../outside.txt", ""},
      {"...\\outside.txt", ""},
      {"C:\\outside.txt", ""},
      {"C:outside.txt", ""},
      {"\\outside.txt", ""},
      {"/outside.txt", ""},
      {"\\\\server\\share\\outside.txt", ""},
      {"", ""},
      {"fine.txt", "SYSTEM"},
      {"fine.txt", "..\\.."},
      {"Halvorn\\Uninstall mod.exe", ""},
      {"halvorn. \\x.txt", ""},
  };
  for (const auto& [path, folder] : entries) {
    SCOPED_TRACE(path + " in [" + folder + "]");
    FakeEnv fake;
    PrepareMachine(fake, ActionPackage().Copy({{"first.txt", "1"}}).Copy({{path, "evil", folder}}));
    fake.files.WriteWholeFile("C:\\Games\\outside.txt", "keep");
    const TreeSnapshot before = MachineTree(fake);
    const RunResult r = RunInstaller(fake);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.errors, 1);
    EXPECT_EQ(MachineTree(fake), before);
    ASSERT_EQ(fake.prompts.shown().size(), 1u);
    EXPECT_EQ(fake.prompts.shown()[0].title, "Error!");
    EXPECT_EQ(fake.prompts.shown()[0].text.rfind("Copying cannot be completed! the ", 0), 0u)
        << fake.prompts.shown()[0].text;
    EXPECT_TRUE(std::any_of(r.log.begin(), r.log.end(), [](const std::string& line) {
      return line.find("leaves its target folder") != std::string::npos ||
             line.find("service folder") != std::string::npos ||
             line.find("target folder \"") != std::string::npos ||
             line.find("empty path") != std::string::npos;
    }));
  }
}

// A file of the player's that stands where the package needs a folder stops the install with a
// message that names it, and it survives the rollback.
TEST(CopyActionTest, FileWhereTheFolderMustGoStopsTheInstallAndIsKept) {
  struct Case {
    std::string existing;  // a file, below the game folder
    std::string copy;
    std::string folder;  // named in the message
  };
  const std::vector<Case> cases = {
      {"new", "new\\x.txt", "new"},
      {"data\\sub", "Data\\SUB\\deep\\x.txt", "Data\\SUB"},
      {"a\\b", "a\\b\\x.txt", "a\\b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copy);
    FakeEnv fake;
    PrepareMachine(fake, ActionPackage().Copy({{"first.txt", "1"}, {c.copy, "x"}}));
    fake.files.WriteWholeFile(kGame + "\\" + c.existing, "player's file");
    const TreeSnapshot before = MachineTree(fake);
    const RunResult r = RunInstaller(fake);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(MachineTree(fake), before);
    EXPECT_FALSE(fake.files.FileExists(kUninstallerPath));
    ASSERT_EQ(fake.prompts.shown().size(), 1u);
    EXPECT_NE(fake.prompts.shown()[0].text.find("needs a folder \"" + c.folder +
                                                "\" where a file of that name stands"),
              std::string::npos)
        << fake.prompts.shown()[0].text;
  }
}

TEST(CopyActionTest, UnsafePathInAnUninstallerIsSkippedWithoutTouchingAnything) {
  FakeEnv fake;
  PrepareMachine(fake, ActionPackage().Copy({{"a.txt", "new"}}));
  fake.files.WriteWholeFile(kUninstallerPath,
                            ActionPackage().Copy({{"..\\x.txt", "evil"}, {"b.txt", "back"}})
                                .InstallerBytes());
  // Turn the package into an uninstaller: its V1 role byte says so.
  std::string bytes = *fake.files.ReadWholeFile(kUninstallerPath);
  const std::size_t v1 = bytes.find("Test mod") - 1038;
  bytes[v1] = 2;
  Reseal(&bytes);
  fake.files.WriteWholeFile(kUninstallerPath, bytes);
  const RunResult r = RunUninstaller(fake);
  EXPECT_FALSE(r.failed);
  EXPECT_FALSE(fake.files.FileExists("C:\\Games\\x.txt"));
  EXPECT_EQ(fake.files.ReadWholeFile(kGame + "\\b.txt"), "back");
}

struct ManualCase {
  std::string language;
  std::string game_folder;
  std::string documents_folder;
  std::vector<std::string> steps;
};

TEST(CopyActionTest, ManualModeExtractsBelowFolderWordsAndWritesTheReadme) {
  const std::string docs = kDocumentsPath;
  const std::vector<ManualCase> cases = {
      {"EN", "To copy to game folder", "To copy to my documents",
       {"1) Copying files to the game folder:",
        "All contents of the folder \"To copy to game folder\" copy into the game folder "
        "confirming the replacement.",
        "All contents of the folder \"To copy to my documents\" copy into the folder:" + docs +
            " confirming the replacement.",
        "",
        "If You wish to be able to remove a modification, make sure You save original copies of "
        "the replaced files safely.",
        std::string(61, '-')}},
      {"RU", "Скопировать в папку с игрой", "Скопировать в папку мои документы",
       {"1) Копирование файлов в папку с игрой: ",
        "Все содержимое папки \"Скопировать в папку с игрой\" скопируйте в папку с игрой и если "
        "потребуется подтвердите замену.",
        "Все содержимое папки \"Скопировать в папку мои документы\" скопируйте в " + docs +
            " и если потребуется подтвердите замену.",
        "",
        "Если хотите иметь возможность удалить модификацию, то не забудьте сохранить в надежное "
        "место оригинальные копии заменяемых файлов.",
        std::string(61, '-')}},
      {"DE", "Kopieren in den Spiel-Ordner", "Kopieren in den Meine Dokumente",
       {"1) Kopieren von Dateien in den Spiel-Ordner:",
        "Alle Inhalte des Ordners \"Kopieren in den Spiel-Ordner\" Kopieren Sie in den "
        "Spiel-Ordner den Ersatz bestaetigt.",
        "Alle Inhalte des Ordners \"Kopieren in den Meine Dokumente\" Kopieren Sie in den "
        "Ordner:" + docs + " den Ersatz bestaetigt.",
        "",
        " Wenn Sie in der Lage sein, die Aenderung zu entfernen, stellen Sie sicher, dass Sie die "
        "Original-Kopien ersetzten Dateien an einem sicheren Ort erhalten.",
        std::string(61, '-')}},
  };
  for (const ManualCase& c : cases) {
    SCOPED_TRACE(c.language);
    FakeEnv fake;
    PrepareMachine(fake, ActionPackage()
                             .Copy({{"models\\car.dff", "car"}, {"cfg.ini", "c", "DOCUMENTS"}})
                             .Delete({{"gta_sa.exe"}}));
    const TreeSnapshot game_before = fake.files.Snapshot(kGame);
    const TreeSnapshot docs_before = fake.files.Snapshot(docs);
    const std::string out = "C:\\Out\\";
    const RunResult r = RunInstaller(fake, {.manual = true, .language = c.language,
                                            .game_path = out});
    ASSERT_FALSE(r.failed);
    const std::string extracted = out + "mod\\";
    EXPECT_EQ(fake.files.ReadWholeFile(extracted + c.game_folder + "\\models\\car.dff"), "car");
    EXPECT_EQ(fake.files.ReadWholeFile(extracted + c.documents_folder + "\\cfg.ini"), "c");
    // Manual mode changes neither the game nor the documents folder and writes no uninstaller.
    EXPECT_EQ(fake.files.Snapshot(kGame), game_before);
    EXPECT_EQ(fake.files.Snapshot(docs), docs_before);

    std::vector<std::string> lines;
    bool bom = false;
    ASSERT_TRUE(ReadTextLines(fake.files, extracted + "readme.txt", &lines, &bom));
    EXPECT_TRUE(bom);
    const auto step = std::search(lines.begin(), lines.end(), c.steps.begin(), c.steps.end());
    EXPECT_NE(step, lines.end()) << ::testing::PrintToString(lines);
  }
}

TEST(CopyActionTest, SourceCounterStrikeInstallsIntoItsCustomFolderAndRemovesItWhole) {
  FakeEnv fake;
  PrepareMachine(fake, ActionPackage(9).Copy(
                           {{"cstrike\\maps\\de_x.bsp", "map"}, {"cstrike\\sound\\a.wav", "wav"}}));
  fake.files.WriteWholeFile(kGame + "\\cstrike\\gameinfo.txt", R"(
"GameInfo"
{
  game "Counter-Strike: Source"   // the title
  FileSystem
  {
    SearchPaths
    {
      "game+mod"   "|gameinfo_path|custom/*"
      game         |all_source_engine_paths|hl2
    }
  }
})");
  fake.files.MakeDirectories(kGame + "\\cstrike\\custom");
  const TreeSnapshot before = MachineTree(fake);
  ASSERT_FALSE(RunInstaller(fake).failed);
  EXPECT_EQ(fake.files.ReadWholeFile(kGame + "\\cstrike\\custom\\mod\\maps\\de_x.bsp"), "map");
  EXPECT_EQ(fake.files.ReadWholeFile(kGame + "\\cstrike\\custom\\mod\\sound\\a.wav"), "wav");
  ASSERT_FALSE(RunUninstaller(fake).failed);
  EXPECT_EQ(MachineTree(fake), before);
}

TEST(CopyActionTest, PathFixUpsFollowTheGameNumber) {
  struct Case {
    std::uint32_t game;
    bool manual;
    std::string game_path;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {2, false, "C:\\Steam\\steamapps\\common\\x", "cstrike\\a.txt"},
      {4, false, "C:\\Steam\\SteamApps\\common\\x", "cstrike_addon\\a.txt"},
      {4, false, "C:\\Games\\x", "cstrike\\a.txt"},
      {4, true, "C:\\Games\\x", "cstrike_addon\\a.txt"},
      {9, true, "C:\\Games\\x", "cstrike\\custom\\mod\\a.txt"},
      {9, false, "C:\\Games\\x", "cstrike\\a.txt"},  // no gameinfo.txt there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.game) + " " + c.game_path);
    FakeEnv fake;
    EngineComponents components(fake.env());
    TWMActionManager& m = components.manager();
    m.wFileName(kInstallerPath);
    m.GameNumber = c.game;
    m.AutoInstall = !c.manual;
    m.wGamePath(c.game_path);
    components.WMCopyAction.CurrentPath() = "CStrike\\a.txt";
    components.WMCopyAction.KostylCSandcss();
    EXPECT_TRUE(EqualsIgnoreCase(components.WMCopyAction.CurrentPath(), c.expected))
        << components.WMCopyAction.CurrentPath();
  }
}

}  // namespace
}  // namespace quillon
