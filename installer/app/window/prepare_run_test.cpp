#include "installer/app/window/prepare_run.h"

#include <gtest/gtest.h>

#include "installer/package/action_manager.h"
#include "installer/platform/fake/fake_env.h"

namespace quillon {
namespace {

constexpr const char* kGame = "C:\\Games\\GTA\\";

class PrepareRunTest : public ::testing::Test {
 protected:
  PrepareRunTest() {
    fake_.files.MakeDirectories(kGame);
    fake_.files.WriteWholeFile(std::string(kGame) + "gta_sa.exe", "MZ");
    actions_.wFileName("C:\\Downloads\\abc.exe");
    actions_.wGamePath(kGame);
  }

  FakeEnv fake_;
  TWMActionManager actions_{fake_.env()};
  WindowRunState state_;
};

TEST_F(PrepareRunTest, UninstallerBesideTheServiceFolderWrittenOnlyOnce) {
  ASSERT_TRUE(PrepareRun(state_, kGame, fake_.files, actions_));
  EXPECT_TRUE(fake_.files.DirectoryExists("C:\\Games\\GTA\\Halvorn"));
  EXPECT_EQ(actions_.UninstallerPath(), "C:\\Games\\GTA\\Halvorn\\Uninstall abc.exe");
  EXPECT_TRUE(actions_.CreatingUninstaller());

  fake_.files.WriteWholeFile(actions_.UninstallerPath(), "MZ");
  ASSERT_TRUE(PrepareRun(state_, kGame, fake_.files, actions_));
  EXPECT_FALSE(actions_.CreatingUninstaller());
}

TEST_F(PrepareRunTest, ReplacedModelNamesTheUninstallerAndStaysInsideTheFolder) {
  const struct {
    const char* model;
    const char* path;
  } cases[] = {
      {"bmyst", "C:\\Games\\GTA\\Halvorn\\Uninstall(bmyst)abc.exe"},
      {"..\\..\\Windows\\x", "C:\\Games\\GTA\\Halvorn\\Uninstall(.._.._Windows_x)abc.exe"},
      {"a/b:c", "C:\\Games\\GTA\\Halvorn\\Uninstall(a_b_c)abc.exe"},
  };
  for (const auto& c : cases) {
    actions_.DescriptionStore().WriteString("RPM", "REPLASE_MODEL_NAME", c.model);
    ASSERT_TRUE(PrepareRun(state_, kGame, fake_.files, actions_));
    EXPECT_EQ(actions_.UninstallerPath(), c.path);
    EXPECT_TRUE(actions_.CreatingUninstaller());
  }
}

TEST_F(PrepareRunTest, ManualModeMakesNoServiceFolder) {
  state_.AutoInstall = false;
  actions_.wGamePath("C:\\Mods\\");
  fake_.files.MakeDirectories("C:\\Mods");
  ASSERT_TRUE(PrepareRun(state_, "C:\\Mods\\", fake_.files, actions_));
  EXPECT_FALSE(fake_.files.DirectoryExists("C:\\Mods\\Halvorn"));
  EXPECT_EQ(actions_.UninstallerPath(), "C:\\Mods\\Halvorn\\Uninstall abc.exe");
}

}  // namespace
}  // namespace quillon
