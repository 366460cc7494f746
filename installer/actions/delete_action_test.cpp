#include "installer/actions/delete_action.h"

#include <gtest/gtest.h>

#include "installer/game/testing/engine_rig.h"
#include "installer/game/engine_components.h"
#include "installer/package/package_inspector.h"

namespace quillon {
namespace {

using namespace testing;

const std::string kGame = kGamePath;

TEST(DeleteActionTest, DeletedFilesComeBackAndMissingOnesWriteNoRecord) {
  FakeEnv fake;
  PrepareMachine(fake, ActionPackage().Delete({{"models\\old.dff"}, {"missing.txt"},
                                               {"save.cfg", "DOCUMENTS"}}));
  fake.files.WriteWholeFile(kGame + "\\models\\old.dff", "model");
  fake.files.WriteWholeFile(std::string(kDocumentsPath) + "\\save.cfg", "save");
  const TreeSnapshot before = MachineTree(fake);
  const RunResult install = RunInstaller(fake);
  ASSERT_FALSE(install.failed);
  EXPECT_FALSE(fake.files.FileExists(kGame + "\\models\\old.dff"));
  EXPECT_FALSE(fake.files.FileExists(std::string(kDocumentsPath) + "\\save.cfg"));
  EXPECT_NE(std::find(install.log.begin(), install.log.end(), "Deleting a file:   old.dff"),
            install.log.end());

  // One record per existing file, none for the missing one.
  std::unique_ptr<File> file;
  ASSERT_EQ(fake.files.Open(kUninstallerPath, OpenMode::kRead, &file), err::kSuccess);
  PackageSummary summary;
  ASSERT_TRUE(InspectPackage(*file, &summary));
  ASSERT_EQ(summary.actions.size(), 2u);
  EXPECT_EQ(summary.actions[0].id, "N1");
  EXPECT_EQ(summary.actions[1].items.at(0).folder, "DOCUMENTS");
  file.reset();

  ASSERT_FALSE(RunUninstaller(fake).failed);
  EXPECT_EQ(MachineTree(fake), before);
}

// Deleting from a documents folder that does not exist makes no folder, neither when installing
// nor when the uninstaller runs.
TEST(DeleteActionTest, AMissingDocumentsFolderIsNotMade) {
  FakeEnv fake;
  PrepareMachine(fake, ActionPackage().Delete({{"old.dff"}, {"save.cfg", "DOCUMENTS"}}));
  fake.files.WriteWholeFile(kGame + "\\old.dff", "model");
  ASSERT_EQ(fake.files.RemoveDirectory(kDocumentsPath), err::kSuccess);
  const TreeSnapshot before = MachineTree(fake);
  ASSERT_FALSE(RunInstaller(fake).failed);
  EXPECT_FALSE(fake.files.DirectoryExists(kDocumentsPath));
  ASSERT_FALSE(RunUninstaller(fake).failed);
  EXPECT_EQ(MachineTree(fake), before);
}

TEST(DeleteActionTest, LockedFileIsReportedAndLeftWhileTheRunGoesOn) {
  struct Case {
    ErrorCode code;
    std::string text;
  };
  const std::vector<Case> cases = {
      {err::kSharingViolation,
       "Unable to complete the deletion! One of the files is locked by another process! The "
       "previous actions will be rolled back."},
      {err::kAccessDenied,
       "Unable to complete the deletion! Error code - 5 The previous actions will be rolled "
       "back."},
  };
  for (const Case& c : cases) {
    FakeEnv fake;
    PrepareMachine(fake, ActionPackage().Delete({{"locked.dat"}, {"free.dat"}}));
    fake.files.WriteWholeFile(kGame + "\\locked.dat", "l");
    fake.files.WriteWholeFile(kGame + "\\free.dat", "f");
    fake.files.Lock(kGame + "\\locked.dat", c.code);
    const RunResult r = RunInstaller(fake);
    EXPECT_FALSE(r.failed);
    EXPECT_TRUE(fake.files.FileExists(kGame + "\\locked.dat"));
    EXPECT_FALSE(fake.files.FileExists(kGame + "\\free.dat"));
    ASSERT_EQ(fake.prompts.shown().size(), 1u);
    EXPECT_EQ(fake.prompts.shown()[0].text, c.text);
    EXPECT_EQ(fake.prompts.shown()[0].title, "Error!");
  }
}

// Extracting deletes nothing, says so in the log and leaves the removal to the player, whom the
// readme tells which files to remove.
TEST(DeleteActionTest, ManualModeDeletesNothingAndTheReadmeSaysWhatToRemove) {
  FakeEnv fake;
  PrepareMachine(fake, ActionPackage().Delete({{"gta_sa.exe"}, {"data\\old.dat"}}));
  const RunResult r = RunInstaller(fake, {.manual = true, .game_path = "C:\\Out"});
  EXPECT_FALSE(r.failed);
  EXPECT_TRUE(fake.files.FileExists(kGame + "\\gta_sa.exe"));
  for (const std::string& line : r.log) EXPECT_EQ(line.find("Deleting"), std::string::npos) << line;
  EXPECT_NE(std::find(r.log.begin(), r.log.end(),
                      "Remove the following files from the game folder: old.dat"),
            r.log.end());
  const std::string readme = fake.files.ReadWholeFile("C:\\Out\\mod\\readme.txt").value_or("");
  const std::size_t heading = readme.find("Remove the following files from the game folder:");
  ASSERT_NE(heading, std::string::npos) << readme;
  EXPECT_NE(readme.find("gta_sa.exe", heading), std::string::npos) << readme;
  EXPECT_NE(readme.find("data\\old.dat", heading), std::string::npos) << readme;
}

TEST(DeleteActionTest, UnsafePathsFailTheRunAndTouchNothing) {
  for (const std::string path : {"..\\outside.txt", "C:\\Games\\outside.txt", "\\outside.txt",
                                 "a\\..\\..\\outside.txt"}) {
    SCOPED_TRACE(path);
    FakeEnv fake;
    PrepareMachine(fake, ActionPackage().Copy({{"new.txt", "n"}}).Delete({{path}}));
    fake.files.WriteWholeFile("C:\\Games\\outside.txt", "keep");
    const TreeSnapshot before = MachineTree(fake);
    const RunResult r = RunInstaller(fake);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.errors, 1);
    EXPECT_EQ(MachineTree(fake), before);
    ASSERT_EQ(fake.prompts.shown().size(), 1u);
    EXPECT_NE(fake.prompts.shown()[0].text.find("leaves its target folder"), std::string::npos);
  }
}

// Games 4 and 9 remove a whole mod folder at the end of the run, but never the game folder, and
// never a folder that only a stray "data.ini" names.
TEST(DeleteActionTest, ScheduledFolderRemovalIsBoundedToWhatTheRunScheduled) {
  {
    FakeEnv fake;
    PrepareMachine(fake, ActionPackage(9).Delete({{"cstrike\\custom\\old"}}));
    fake.files.WriteWholeFile(kGame + "\\cstrike\\custom\\old\\a\\b.txt", "x");
    ASSERT_FALSE(RunInstaller(fake).failed);
    EXPECT_FALSE(fake.files.DirectoryExists(kGame + "\\cstrike\\custom\\old"));
    EXPECT_TRUE(fake.files.DirectoryExists(kGame + "\\cstrike\\custom"));
  }
  {
    FakeEnv fake;
    PrepareMachine(fake, ActionPackage(2).Delete({{"missing.txt"}}));
    fake.files.WriteWholeFile(std::string(kGame) + "\\keep\\k.txt", "k");
    // The register is loaded from "data.ini" in the working folder when one lies there.
    fake.files.SetCurrentDirectory("C:\\Downloads");
    fake.files.WriteWholeFile("C:\\Downloads\\data.ini",
                              "[DELETE_BEFORE_INSTALL]\r\nPATH=C:\\Games\\GTA\\keep\r\n");
    ASSERT_FALSE(RunInstaller(fake).failed);
    EXPECT_TRUE(fake.files.FileExists(kGame + "\\keep\\k.txt"));
  }
}

// Game 4 schedules whatever a delete entry names for removal at the end of the run. A game
// folder that lies in the documents folder is named by an entry of that folder: it must never
// be removed with everything in it.
TEST(DeleteActionTest, GameFolderItselfIsNeverRemoved) {
  FakeEnv fake;
  fake.shell.SetDocumentsFolder("C:\\Games");
  PrepareMachine(fake, ActionPackage(4).Delete({{"GTA", "DOCUMENTS"}}));
  ASSERT_FALSE(RunInstaller(fake).failed);
  EXPECT_TRUE(fake.files.FileExists(kGame + "\\gta_sa.exe"));
}

}  // namespace
}  // namespace quillon
