#include "installer/app/window/install_press.h"

#include <gtest/gtest.h>

#include "installer/app/lang/window_languages.h"
#include "installer/package/action_manager.h"
#include "installer/platform/fake/fake_env.h"
#include "installer/ui/fake/fake_window_system.h"

namespace quillon {
namespace {

constexpr const char* kGame = "C:\\Games\\GTA\\";

class InstallPressTest : public ::testing::Test {
 protected:
  InstallPressTest() {
    languages_.miLangManager.ChangeLanguage("EN");
    fake_.files.MakeDirectories(kGame);
    fake_.files.WriteWholeFile(std::string(kGame) + "gta-sa.exe", "MZ");
  }
  PressOutcome Press(WindowRunState& state, const std::string& folder) {
    return PressInstall(state, folder, fake_.files, actions_, windows_, languages_.miLangManager);
  }

  FakeEnv fake_;
  TWMActionManager actions_{fake_.env()};
  WindowLanguages languages_;
  ui::fake::FakeWindowSystem windows_{nullptr};
};

TEST_F(InstallPressTest, StagesLeadOnFromTheWelcomePage) {
  struct Case {
    const char* name;
    WindowRole role;
    bool offers_shown;
    int stage;
    PressOutcome outcome;
    int stage_after;
  };
  const Case cases[] = {
      {"welcome, no offers", WindowRole::kInstaller, false, 0, PressOutcome::kStartInstall, 1},
      {"welcome, offers", WindowRole::kInstaller, true, 0, PressOutcome::kShowOffers, 0},
      {"uninstaller ignores offers", WindowRole::kUninstaller, true, 0, PressOutcome::kStartInstall, 1},
      {"offers page", WindowRole::kInstaller, true, 1, PressOutcome::kStartInstall, 1},
      {"after the run", WindowRole::kInstaller, false, 2, PressOutcome::kShowFinishPage, 2},
      {"finish page", WindowRole::kInstaller, false, 3, PressOutcome::kFinishAndClose, 3},
  };
  for (const Case& c : cases) {
    WindowRunState state;
    state.role = c.role;
    state.OffersShown = c.offers_shown;
    state.Stage = c.stage;
    EXPECT_EQ(Press(state, kGame), c.outcome) << c.name;
    EXPECT_EQ(state.Stage, c.stage_after) << c.name;
  }
  EXPECT_TRUE(windows_.Boxes().empty());
}

TEST_F(InstallPressTest, FolderWithoutTheGame) {
  WindowRunState state;
  EXPECT_EQ(Press(state, "C:\\Games\\"), PressOutcome::kRefused);
  EXPECT_EQ(state.Stage, 0);
  ASSERT_EQ(windows_.Boxes().size(), 1u);
  EXPECT_EQ(windows_.Boxes()[0].text, "The selected folder does not contain GTA San Andreas!");
  EXPECT_EQ(windows_.Boxes()[0].title, "");
  EXPECT_EQ(windows_.Boxes()[0].icon, PromptIcon::kError);

  state.Hosted = true;
  EXPECT_EQ(Press(state, ""), PressOutcome::kTerminate);
  EXPECT_EQ(Press(state, kGame), PressOutcome::kStartInstall);
}

TEST_F(InstallPressTest, ManualFolderIsMadeWithItsParentsOrRefused) {
  WindowRunState state;
  state.AutoInstall = false;
  EXPECT_EQ(Press(state, "C:\\Mods\\New\\Deep\\"), PressOutcome::kStartInstall);
  EXPECT_TRUE(fake_.files.DirectoryExists("C:\\Mods\\New\\Deep"));

  fake_.files.WriteWholeFile("C:\\Blocked", "not a folder");
  WindowRunState blocked;
  blocked.AutoInstall = false;
  EXPECT_EQ(Press(blocked, "C:\\Blocked\\Sub\\"), PressOutcome::kRefused);
  EXPECT_EQ(blocked.Stage, 0);
  ASSERT_EQ(windows_.Boxes().size(), 1u);
  EXPECT_EQ(windows_.Boxes()[0].text, "Unable to create the folder. Specify the correct path!");
  EXPECT_EQ(windows_.Boxes()[0].title, "Error!");
}

}  // namespace
}  // namespace quillon
