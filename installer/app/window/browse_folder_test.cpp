#include "installer/app/window/browse_folder.h"

#include <gtest/gtest.h>

#include "installer/app/lang/window_languages.h"
#include "installer/platform/fake/fake_env.h"
#include "installer/ui/fake/fake_window_system.h"

namespace quillon {
namespace {

TEST(BrowseFolderTest, StatusLineKeeps52Characters) {
  const std::string sixty = "C:\\" + std::string(56, 'a') + "\\";
  ASSERT_EQ(sixty.size(), 60u);
  EXPECT_EQ(BrowseStatusLine(sixty), sixty.substr(0, 52) + "...");
  const std::string fifty_two = std::string(51, 'b') + "\\";
  EXPECT_EQ(BrowseStatusLine(fifty_two), fifty_two);
  // Characters, not bytes: 60 Cyrillic letters are cut after 52 of them.
  std::string cyrillic;
  for (int i = 0; i < 60; ++i) cyrillic += "Ж";
  std::string expected;
  for (int i = 0; i < 52; ++i) expected += "Ж";
  EXPECT_EQ(BrowseStatusLine(cyrillic), expected + "...");
}

class BrowseTest : public ::testing::Test {
 protected:
  BrowseTest() {
    languages_.miLangManager.ChangeLanguage("EN");
    fake_.files.MakeDirectories("C:\\Games\\GTA");
    fake_.files.MakeDirectories("C:\\Empty");
    fake_.files.WriteWholeFile("C:\\Games\\GTA\\gta-sa.exe", "MZ");
  }
  std::string Browse(bool auto_install, const std::string& next) {
    windows_.next_folder_ = next;
    return BrowseForGameFolder(windows_, *form_, fake_.files, languages_.miLangManager, auto_install,
                               "C:\\Games\\", [this](const std::string& f) { caption_ = f; });
  }

  FakeEnv fake_;
  WindowLanguages languages_;
  ui::fake::FakeWindowSystem windows_{nullptr};
  std::unique_ptr<ui::Form> form_ = windows_.CreateForm({});
  std::string caption_;
};

TEST_F(BrowseTest, AutomaticModeAcceptsOnlyGameFolders) {
  EXPECT_EQ(Browse(true, "C:\\Games\\GTA\\"), "C:\\Games\\GTA\\");
  EXPECT_EQ(caption_, "C:\\Games\\GTA\\");
  const ui::FolderDialogOptions& dialog = windows_.Dialogs().back();
  EXPECT_EQ(dialog.title, "Select folder with the installed game:");
  EXPECT_FALSE(dialog.new_style);
  EXPECT_EQ(dialog.owner, form_.get());
  EXPECT_EQ(dialog.start_folder, "C:\\Games\\");

  EXPECT_EQ(Browse(true, "C:\\Empty\\"), "");
  EXPECT_FALSE(windows_.LastOkEnabled());
  EXPECT_EQ(Browse(true, ""), "");
}

TEST_F(BrowseTest, ManualModeTakesAnyFolder) {
  EXPECT_EQ(Browse(false, "C:\\Empty\\"), "C:\\Empty\\");
  EXPECT_TRUE(windows_.Dialogs().back().new_style);
  EXPECT_EQ(windows_.Dialogs().back().title, "Select a folder for the manual installation");
  EXPECT_EQ(windows_.LastStatusText(), "C:\\Empty\\");
}

}  // namespace
}  // namespace quillon
