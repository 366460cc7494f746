#include "tools/quillon/install_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "installer/actions/folder_hash.h"
#include "installer/app/testing/package_rig.h"
#include "installer/game/img/img_writer.h"
#include "installer/game/testing/game_fixture.h"

namespace quillon::cli {
namespace {

using namespace quillon::testing;

struct Cli {
  FakeEnv fake;
  std::ostringstream out, err;
  Console console{out, err, false};

  int Install(InstallOptions o) { return RunInstall(fake.env(), o, console); }
  int Uninstall(UninstallOptions o) { return RunUninstall(fake.env(), o, console); }
};

TEST(InstallCommandTest, ParsesTheCommandLine) {
  InstallOptions install;
  std::string error;
  EXPECT_TRUE(ParseInstallArgs({"a.exe", "--game", "g", "--manual", "--lang", "ru"}, &install,
                               &error));
  EXPECT_EQ(install.installer, "a.exe");
  EXPECT_EQ(install.game, "g");
  EXPECT_TRUE(install.manual);
  EXPECT_EQ(install.language, "RU");
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"a.exe"}, {"--game", "g"}, {"a.exe", "--game"},
                                             {"a.exe", "--game", "g", "--lang", "FR"},
                                             {"a.exe", "b.exe", "--game", "g"},
                                             {"a.exe", "--game", "g", "--force"}}) {
    InstallOptions o;
    error.clear();
    EXPECT_FALSE(ParseInstallArgs(bad, &o, &error)) << ::testing::PrintToString(bad);
    EXPECT_FALSE(error.empty());
  }
  UninstallOptions uninstall;
  error.clear();
  EXPECT_TRUE(ParseUninstallArgs({"u.exe"}, &uninstall, &error));
  EXPECT_EQ(uninstall.game, "");
}

TEST(InstallCommandTest, InstallsAndUninstallsWithTheRecordedGameFolder) {
  Cli cli;
  PrepareMachine(cli.fake, ActionPackage().Copy({{"data\\a.dat", "new"}}).Delete({{"old.txt"}}));
  cli.fake.files.WriteWholeFile(std::string(kGamePath) + "\\old.txt", "old");
  cli.fake.files.DeleteTree(std::string(kGamePath) + "\\Halvorn");  // the command creates it
  const TreeSnapshot before = MachineTree(cli.fake);

  ASSERT_EQ(cli.Install({kInstallerPath, kGamePath}), kExitOk) << cli.err.str();
  EXPECT_NE(cli.out.str().find("Copying a file:  a.dat\nDeleting a file:   old.txt\n"),
            std::string::npos)
      << cli.out.str();
  EXPECT_TRUE(cli.fake.files.FileExists(kUninstallerPath));
  EXPECT_TRUE(cli.fake.prompts.shown().empty());

  ASSERT_EQ(cli.Uninstall({kUninstallerPath}), kExitOk) << cli.err.str();
  EXPECT_FALSE(cli.fake.files.FileExists(kUninstallerPath));
  // The service folder goes with the last uninstaller in it. The Start-menu folder the shortcut
  // was made in (Windows builds) stays for the game folder's record; only the shortcut goes.
  TreeSnapshot after = MachineTree(cli.fake);
  for (const auto& [file, bytes] : after.files) EXPECT_EQ(file.find(".lnk"), std::string::npos);
  std::erase_if(after.folders, [](const std::string& folder) {
    return folder.rfind("c:\\programdata", 0) == 0;
  });
  EXPECT_EQ(after, before);
}

// Choosing the game folder marks its model archive; an archive found without the mark is a
// reinstalled game, whose records from the earlier copy are removed before the install.
TEST(InstallCommandTest, InstallMarksTheArchiveAndClearsRecordsOfAReinstalledGame) {
  Cli cli;
  PrepareMachine(cli.fake, ActionPackage().Copy({{"a.txt", "a"}}));
  const std::string game = std::string(kGamePath) + "\\";
  const std::string archive = game + "models\\gta3.img";
  const std::string fresh = gametest::SaArchiveBytes({{"a.dff", 1, gametest::Pattern(10, 'a')}});
  cli.fake.files.WriteWholeFile(archive, fresh);
  const std::string record = "SOFTWARE\\Halvorn\\GTA San Andreas\\" + FolderHash(game);
  auto marked = [&] {
    const auto view = gametest::ReaderView(*cli.fake.files.ReadWholeFile(archive));
    return !view.empty() && view.back().first == img::kMarkerName;
  };

  ASSERT_EQ(cli.Install({kInstallerPath, kGamePath}), kExitOk) << cli.err.str();
  EXPECT_TRUE(marked());
  EXPECT_TRUE(cli.fake.registry.KeyExists(RegistryRoot::kLocalMachine, record));
  ASSERT_TRUE(cli.fake.files.FileExists(kUninstallerPath));
  const std::string marked_archive = *cli.fake.files.ReadWholeFile(archive);

  // The same game again: the archive keeps its one mark and the first uninstaller is kept.
  ASSERT_EQ(cli.Install({kInstallerPath, kGamePath}), kExitOk) << cli.err.str();
  EXPECT_EQ(*cli.fake.files.ReadWholeFile(archive), marked_archive);
  EXPECT_NE(cli.out.str().find("was kept"), std::string::npos);

  // The game reinstalled: the old uninstaller and records go, and this install writes its own.
  cli.fake.files.WriteWholeFile(archive, fresh);
  cli.fake.files.WriteWholeFile(game + "Halvorn\\Uninstall other.exe", "stale");
  cli.out.str("");
  ASSERT_EQ(cli.Install({kInstallerPath, kGamePath}), kExitOk) << cli.err.str();
  EXPECT_TRUE(marked());
  EXPECT_FALSE(cli.fake.files.FileExists(game + "Halvorn\\Uninstall other.exe"));
  EXPECT_EQ(cli.out.str().find("was kept"), std::string::npos) << cli.out.str();
  EXPECT_TRUE(cli.fake.files.FileExists(kUninstallerPath));
  EXPECT_TRUE(cli.fake.registry.KeyExists(RegistryRoot::kLocalMachine, record));
}

TEST(InstallCommandTest, ExitCodesFollowTheKindOfFailure) {
  EXPECT_EQ(ExitCodeFor(Status::Ok()), kExitOk);
  EXPECT_EQ(ExitCodeFor(Status::Corruption("x")), kExitBadPackage);
  EXPECT_EQ(ExitCodeFor(Status::IOError("x")), kExitBadPackage);
  EXPECT_EQ(ExitCodeFor(Status::NotFound("x")), kExitBadPackage);
  EXPECT_EQ(ExitCodeFor(Status::InvalidArgument("x")), kExitUsage);
}

TEST(InstallCommandTest, ExitCodesSayWhatWentWrong) {
  {
    Cli cli;
    PrepareMachine(cli.fake, ActionPackage().Copy({{"a.txt", "a"}}));
    cli.fake.files.DeleteFile(std::string(kGamePath) + "\\gta_sa.exe");
    EXPECT_EQ(cli.Install({kInstallerPath, kGamePath}), kExitNotGameFolder);
    EXPECT_NE(cli.err.str().find("gta_sa.exe"), std::string::npos);
    // Manual mode extracts anywhere.
    EXPECT_EQ(cli.Install({kInstallerPath, "C:\\Out", true}), kExitOk) << cli.err.str();
  }
  {
    Cli cli;
    PrepareMachine(cli.fake, ActionPackage().Copy({{"a.txt", "a"}}));
    std::string bytes = *cli.fake.files.ReadWholeFile(kInstallerPath);
    bytes.resize(bytes.size() - 10);  // the file's data runs past the end
    cli.fake.files.WriteWholeFile(kInstallerPath, bytes);
    EXPECT_EQ(cli.Install({kInstallerPath, kGamePath}), kExitBadPackage);
    EXPECT_EQ(cli.Install({"C:\\nothing.exe", kGamePath}), kExitBadPackage);
  }
  {
    Cli cli;
    PrepareMachine(cli.fake, ActionPackage().Copy({{"a.txt", "a"}, {"..\\b.txt", "b"}}));
    const TreeSnapshot before = MachineTree(cli.fake);
    EXPECT_EQ(cli.Install({kInstallerPath, kGamePath}), kExitFailed);
    EXPECT_NE(cli.out.str().find("leaves its target folder"), std::string::npos);
    EXPECT_NE(cli.err.str().find("rolled back"), std::string::npos);
    EXPECT_EQ(MachineTree(cli.fake), before);
    EXPECT_TRUE(cli.fake.prompts.shown().empty());
    // An installer is not an uninstaller.
    EXPECT_EQ(cli.Uninstall({kInstallerPath}), kExitUsage);
  }
}

// A failed install leaves no service folder of its own, and no install creates the documents
// folder unless something goes there.
TEST(InstallCommandTest, NoFolderIsLeftThatNothingWentInto) {
  for (bool fails : {true, false}) {
    Cli cli;
    PrepareMachine(cli.fake, ActionPackage().Copy(
                                 {{"a.txt", "a"}, {fails ? "..\\b.txt" : "b.txt", "b"}}));
    cli.fake.files.DeleteTree(std::string(kGamePath) + "\\Halvorn");
    cli.fake.files.DeleteTree(kDocumentsPath);
    const TreeSnapshot before = MachineTree(cli.fake);
    EXPECT_EQ(cli.Install({kInstallerPath, kGamePath}), fails ? kExitFailed : kExitOk);
    EXPECT_FALSE(cli.fake.files.DirectoryExists(kDocumentsPath));
    if (fails) {
      EXPECT_EQ(MachineTree(cli.fake), before);
    }
  }
}

// The uninstaller runs in the game folder it records, even after its install deleted the
// game's program.
TEST(InstallCommandTest, AnInstallThatDeletedTheGameProgramCanBeUndone) {
  Cli cli;
  PrepareMachine(cli.fake, ActionPackage().Delete({{"gta_sa.exe"}}));
  const std::string program = std::string(kGamePath) + "\\gta_sa.exe";
  const std::string bytes = *cli.fake.files.ReadWholeFile(program);
  ASSERT_EQ(cli.Install({kInstallerPath, kGamePath}), kExitOk) << cli.err.str();
  ASSERT_FALSE(cli.fake.files.FileExists(program));
  // A folder other than the recorded one still has to hold the game.
  cli.fake.files.MakeDirectories("C:\\Elsewhere");
  EXPECT_EQ(cli.Uninstall({kUninstallerPath, "C:\\Elsewhere"}), kExitNotGameFolder);
  EXPECT_EQ(cli.Uninstall({kUninstallerPath}), kExitOk) << cli.err.str();
  EXPECT_EQ(cli.fake.files.ReadWholeFile(program), bytes);
}

TEST(InstallCommandTest, ARegistryThatCannotBeReadStopsTheRunBeforeAnythingChanges) {
  Cli cli;
  PrepareMachine(cli.fake, ActionPackage().Copy({{"a.txt", "a"}}));
  cli.fake.registry.FailChanges(err::kInvalidData);
  const TreeSnapshot before = MachineTree(cli.fake);
  EXPECT_EQ(cli.Install({kInstallerPath, kGamePath}), kExitFailed);
  EXPECT_NE(cli.err.str().find("registry cannot be read"), std::string::npos) << cli.err.str();
  EXPECT_EQ(MachineTree(cli.fake), before);
}

// The uninstaller records the game folder in a field of 1023 bytes: a longer path is refused
// before anything changes, instead of giving an uninstaller that cannot find its folder.
TEST(InstallCommandTest, AGameFolderTooLongToRecordIsRefusedBeforeAnythingChanges) {
  Cli cli;
  std::string game = "C:\\Games";
  while (game.size() < 1030) game += "\\a folder with a long name";
  cli.fake.files.MakeDirectories(game);
  cli.fake.files.WriteWholeFile(game + "\\gta_sa.exe", "game");
  cli.fake.files.MakeDirectories("C:\\Downloads");
  cli.fake.files.WriteWholeFile(kInstallerPath,
                                ActionPackage().Copy({{"a.txt", "a"}}).InstallerBytes());
  const TreeSnapshot before = MachineTree(cli.fake);
  EXPECT_EQ(cli.Install({kInstallerPath, game}), kExitFailed);
  EXPECT_NE(cli.out.str().find("longer than an uninstaller can record"), std::string::npos)
      << cli.out.str();
  EXPECT_EQ(MachineTree(cli.fake), before);
}

// An uninstall that meets a file changed since the install leaves it and says so in its exit
// code; one that cannot undo a change now keeps its uninstaller, and running it again finishes.
TEST(InstallCommandTest, UninstallExitCodesSayWhatWasLeft) {
  const std::string a = std::string(kGamePath) + "\\a.txt";
  {
    Cli cli;
    PrepareMachine(cli.fake, ActionPackage().Copy({{"a.txt", "mod"}}));
    cli.fake.files.WriteWholeFile(a, "game");
    ASSERT_EQ(cli.Install({kInstallerPath, kGamePath}), kExitOk) << cli.err.str();
    cli.fake.files.WriteWholeFile(a, "player");
    EXPECT_EQ(cli.Uninstall({kUninstallerPath}), kExitLeftChanged) << cli.err.str();
    EXPECT_NE(cli.out.str().find("Uninstalled, but 1 change(s) were left as they are"),
              std::string::npos)
        << cli.out.str();
    EXPECT_EQ(cli.fake.files.ReadWholeFile(a), "player");
    EXPECT_EQ(cli.fake.files.ReadWholeFile(a + ".original"), "game");
    EXPECT_FALSE(cli.fake.files.FileExists(kUninstallerPath));
  }
  {
    Cli cli;
    PrepareMachine(cli.fake, ActionPackage().Copy({{"a.txt", "mod"}, {"b.txt", "mod b"}}));
    cli.fake.files.WriteWholeFile(a, "game");
    cli.fake.files.DeleteTree(std::string(kGamePath) + "\\Halvorn");  // the command creates it
    const TreeSnapshot before = MachineTree(cli.fake);
    ASSERT_EQ(cli.Install({kInstallerPath, kGamePath}), kExitOk) << cli.err.str();
    cli.fake.files.Lock(a);
    EXPECT_EQ(cli.Uninstall({kUninstallerPath}), kExitFailed);
    EXPECT_NE(cli.err.str().find("uninstall incomplete"), std::string::npos) << cli.err.str();
    EXPECT_TRUE(cli.fake.files.FileExists(kUninstallerPath));
    EXPECT_FALSE(cli.fake.files.FileExists(std::string(kGamePath) + "\\b.txt"));
    cli.fake.files.Unlock(a);
    EXPECT_EQ(cli.Uninstall({kUninstallerPath}), kExitOk) << cli.err.str();
    TreeSnapshot after = MachineTree(cli.fake);
    std::erase_if(after.folders, [](const std::string& folder) {
      return folder.rfind("c:\\programdata", 0) == 0;
    });
    EXPECT_EQ(after, before);
  }
}

}  // namespace
}  // namespace quillon::cli
