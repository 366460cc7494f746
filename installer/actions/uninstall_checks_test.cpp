// An uninstall undoes a change only where the file still holds what the install left there;
// anything else is left as it is and the original is kept beside it.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "installer/game/testing/engine_rig.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

using namespace testing;

const std::string kGame = kGamePath;

std::string At(const std::string& relative) { return kGame + "\\" + relative; }

// The game folder's files (lower-cased relative path -> bytes), without the service folder.
std::map<std::string, std::string> GameFiles(FakeEnv& fake) {
  std::map<std::string, std::string> files;
  const std::string prefix = LowerCase(kGame) + "\\";
  for (const auto& [path, data] : MachineTree(fake).files) {
    if (path.rfind(prefix, 0) != 0 || path.rfind(prefix + "halvorn\\", 0) == 0) continue;
    files[path.substr(prefix.size())] = data;
  }
  return files;
}

TEST(UninstallChecksTest, FilesChangedSinceTheInstallAreKeptWithTheOriginalBesideThem) {
  struct Case {
    std::string name;
    std::function<void(FakeEnv&)> after_install;
    std::map<std::string, std::string> expected;  // the game folder after the uninstall
    std::uint32_t changed;
  };
  // The mod replaces a.txt, creates new.txt and deletes gone.txt.
  const std::map<std::string, std::string> untouched = {
      {"a.txt", "game a"}, {"gone.txt", "game gone"}, {"gta_sa.exe", "game"}};
  const std::vector<Case> cases = {
      {"nothing changed", [](FakeEnv&) {}, untouched, 0},
      {"replaced file changed",
       [](FakeEnv& f) { f.files.WriteWholeFile(At("a.txt"), "player a"); },
       {{"a.txt", "player a"}, {"a.txt.original", "game a"}, {"gone.txt", "game gone"},
        {"gta_sa.exe", "game"}},
       1},
      {"created file changed",
       [](FakeEnv& f) { f.files.WriteWholeFile(At("new.txt"), "player new"); },
       {{"a.txt", "game a"}, {"new.txt", "player new"}, {"gone.txt", "game gone"},
        {"gta_sa.exe", "game"}},
       1},
      {"deleted file made again",
       [](FakeEnv& f) { f.files.WriteWholeFile(At("gone.txt"), "player gone"); },
       {{"a.txt", "game a"}, {"gone.txt", "player gone"}, {"gone.txt.original", "game gone"},
        {"gta_sa.exe", "game"}},
       1},
      {"replaced file deleted: the original comes back",
       [](FakeEnv& f) { f.files.DeleteFile(At("a.txt")); }, untouched, 0},
      {"same size, other bytes; a name taken beside",
       [](FakeEnv& f) {
         f.files.WriteWholeFile(At("a.txt"), "mod A!");
         f.files.WriteWholeFile(At("a.txt.original"), "player's own");
       },
       {{"a.txt", "mod A!"}, {"a.txt.original", "player's own"}, {"a.txt.original-2", "game a"},
        {"gone.txt", "game gone"}, {"gta_sa.exe", "game"}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEnv fake;
    PrepareMachine(fake, ActionPackage()
                             .Copy({{"a.txt", "mod a!"}, {"new.txt", "mod new"}})
                             .Delete({{"gone.txt"}}));
    fake.files.WriteWholeFile(At("a.txt"), "game a");
    fake.files.WriteWholeFile(At("gone.txt"), "game gone");
    ASSERT_FALSE(RunInstaller(fake).failed);
    c.after_install(fake);
    const RunResult r = RunUninstaller(fake);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.changed_since_install, c.changed);
    EXPECT_EQ(GameFiles(fake), c.expected);
  }
}

// Two mods that replace the same file, uninstalled in the order they were installed: nothing of
// the game's original is lost.
TEST(UninstallChecksTest, TwoModsOverOneFileUninstalledInInstallOrderLoseNothing) {
  FakeEnv fake;
  PrepareMachine(fake, ActionPackage().Copy({{"data\\x.dat", "first mod"}}));
  fake.files.WriteWholeFile(At("data\\x.dat"), "game x");
  ASSERT_FALSE(RunInstaller(fake).failed);
  const std::string first_uninstaller = kGame + "\\Halvorn\\Uninstall first.exe";
  ASSERT_EQ(fake.files.Rename(kUninstallerPath, first_uninstaller), err::kSuccess);
  fake.files.WriteWholeFile(kInstallerPath,
                            ActionPackage().Copy({{"data\\x.dat", "second mod"}}).InstallerBytes());
  ASSERT_FALSE(RunInstaller(fake).failed);

  const RunResult first = PackageRig(fake).Run(first_uninstaller);
  EXPECT_FALSE(first.failed);
  EXPECT_EQ(first.changed_since_install, 1u);
  EXPECT_EQ(fake.files.ReadWholeFile(At("data\\x.dat")), "second mod");
  EXPECT_EQ(fake.files.ReadWholeFile(At("data\\x.dat.original")), "game x");
  const RunResult second = RunUninstaller(fake);
  EXPECT_FALSE(second.failed);
  EXPECT_EQ(second.changed_since_install, 0u);
  EXPECT_EQ(fake.files.ReadWholeFile(At("data\\x.dat")), "first mod");
  EXPECT_EQ(fake.files.ReadWholeFile(At("data\\x.dat.original")), "game x");
}

// An uninstaller pointed at another game folder writes none of its originals over that folder's
// own files and removes none of them.
TEST(UninstallChecksTest, AnotherGameFolderKeepsItsOwnFiles) {
  FakeEnv fake;
  PrepareMachine(fake, ActionPackage().Copy({{"a.txt", "mod a"}, {"new.txt", "mod new"}}));
  fake.files.WriteWholeFile(At("a.txt"), "game a");
  ASSERT_FALSE(RunInstaller(fake).failed);
  const std::string other = "C:\\Games\\Other";
  fake.files.WriteWholeFile(other + "\\gta_sa.exe", "game");
  fake.files.WriteWholeFile(other + "\\a.txt", "other a");
  fake.files.WriteWholeFile(other + "\\new.txt", "other new");
  const RunResult r = RunUninstaller(fake, {.game_path = other});
  EXPECT_FALSE(r.failed);
  EXPECT_EQ(r.changed_since_install, 2u);
  EXPECT_EQ(fake.files.ReadWholeFile(other + "\\a.txt"), "other a");
  EXPECT_EQ(fake.files.ReadWholeFile(other + "\\a.txt.original"), "game a");
  EXPECT_EQ(fake.files.ReadWholeFile(other + "\\new.txt"), "other new");
}

}  // namespace
}  // namespace quillon
