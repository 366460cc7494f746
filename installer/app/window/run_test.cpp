#include <gtest/gtest.h>

#include "installer/app/lang/window_languages.h"
#include "installer/app/window/install_lock.h"
#include "installer/app/window/install_start.h"
#include "installer/app/window/run_texts.h"
#include "installer/platform/fake/fake_processes.h"
#include "installer/ui/fake/fake_window_system.h"

namespace quillon {
namespace {

class WindowRunTest : public ::testing::Test {
 protected:
  WindowRunTest() { languages_.miLangManager.ChangeLanguage("EN"); }

  std::string Text(int number) const { return languages_.miLangManager.rLng(number - 1); }
  bool Press(WindowRunState& state, const std::string& folder, InstallLock& lock) {
    return BeginInstall(state, folder, lock, processes_, windows_, languages_.miLangManager);
  }

  WindowLanguages languages_;
  FakeProcesses processes_;
  ui::fake::FakeWindowSystem windows_{nullptr};
};

TEST_F(WindowRunTest, InstallButtonTextByStageAndRole) {
  struct Case {
    WindowRole role;
    int stage;
    bool offers_shown;
    bool done;
    int text;
  };
  const Case cases[] = {
      {WindowRole::kInstaller, 0, false, false, 12},  {WindowRole::kInstaller, 0, true, false, 30},
      {WindowRole::kInstaller, 1, true, false, 12},   {WindowRole::kInstaller, 2, true, false, 30},
      {WindowRole::kInstaller, 3, false, true, 5},    {WindowRole::kUninstaller, 0, false, false, 19},
      {WindowRole::kUninstaller, 0, true, false, 19}, {WindowRole::kUninstaller, 3, false, true, 5},
  };
  for (const Case& c : cases) {
    WindowRunState state;
    state.role = c.role;
    state.Stage = c.stage;
    state.OffersShown = c.offers_shown;
    state.Done = c.done;
    EXPECT_EQ(InstallButtonTextNumber(state), c.text) << c.stage << " " << c.offers_shown;
  }
  EXPECT_EQ(Text(30), "Next");
  EXPECT_EQ(Text(19), "remove");
}

TEST_F(WindowRunTest, ProgressKeepsTheOfferReserveBack) {
  EXPECT_EQ(ProgressPosition(0, 0, 0), 0);
  EXPECT_EQ(ProgressPosition(50, 200, 0), 25);
  EXPECT_EQ(ProgressPosition(200, 200, 4), 96);
  EXPECT_EQ(ProgressPosition(1, 3, 2), 31);
  // Byte counts of a large payload: the product needs 64 bits.
  const std::uint64_t total = std::uint64_t{6} << 30;
  EXPECT_EQ(ProgressPosition(total / 2, total, 0), 50);
}

TEST_F(WindowRunTest, LogViewKeepsTheLast100Lines) {
  std::vector<std::string> log;
  for (int i = 1; i <= 150; ++i) log.push_back("line " + std::to_string(i));
  const std::vector<std::string> short_log(log.begin(), log.begin() + 3);
  EXPECT_EQ(LogViewText(short_log), "line 1\r\nline 2\r\nline 3\r\n");
  const std::string view = LogViewText(log);
  EXPECT_EQ(view.rfind("line 51\r\n", 0), 0u);
  EXPECT_EQ(view.find("line 50\r\n"), std::string::npos);
  EXPECT_NE(view.find("line 150\r\n"), std::string::npos);
  std::size_t breaks = 0;
  for (std::size_t at = view.find("\r\n"); at != std::string::npos; at = view.find("\r\n", at + 2)) {
    ++breaks;
  }
  EXPECT_EQ(breaks, 100u);
  EXPECT_EQ(LogClipboardText(short_log), "line 1\r\nline 2\r\nline 3");
  EXPECT_EQ(LogClipboardText({}), "");
}

TEST_F(WindowRunTest, FinishInfoTextAndAccountSuffix) {
  WindowRunState state;
  const std::string start_menu = Text(34) + "GTA San Andreas";
  EXPECT_EQ(FinishInfoText(state, languages_.miLangManager), start_menu + "\"");
  state.AccountNumber = 1;
  EXPECT_EQ(FinishInfoText(state, languages_.miLangManager), start_menu + "\"");
  state.AccountNumber = 3;
  EXPECT_EQ(FinishInfoText(state, languages_.miLangManager), start_menu + "(3)\"");
  state.AutoInstall = false;
  EXPECT_EQ(FinishInfoText(state, languages_.miLangManager), Text(37));
  state.AutoInstall = true;
  state.role = WindowRole::kUninstaller;
  EXPECT_EQ(FinishInfoText(state, languages_.miLangManager), Text(37));
  state.Failed = true;
  EXPECT_EQ(FinishInfoText(state, languages_.miLangManager), Text(31));
}

TEST_F(WindowRunTest, LockNameIsTheFolderDigest) {
  // MD5 of the UTF-16LE bytes of "C:\" (43 00 3A 00 5C 00).
  EXPECT_EQ(InstallLock::NameFor("C:\\"), "14A021895430EBDAB236174682A0C1BC");
  EXPECT_EQ(InstallLock::NameFor("C:\\"), InstallLock::NameFor("C:\\"));
  EXPECT_NE(InstallLock::NameFor("C:\\a\\"), InstallLock::NameFor("C:\\A\\"));
  EXPECT_EQ(InstallLock::NameFor("Ä").size(), 32u);
}

TEST_F(WindowRunTest, RunningGameRefusesUntilClosedAndKeepsTheLock) {
  const std::string folder = "C:\\Games\\GTA\\";
  InstallLock lock(processes_);
  WindowRunState state;
  state.Stage = 1;
  processes_.SetRunning({"GTA_SA.EXE"});
  EXPECT_FALSE(Press(state, folder, lock));
  EXPECT_FALSE(Press(state, folder, lock));
  EXPECT_EQ(state.Stage, 1);
  ASSERT_EQ(windows_.Boxes().size(), 2u);
  for (const ui::fake::MessageBoxRecord& box : windows_.Boxes()) {
    EXPECT_EQ(box.text, Text(23));
    EXPECT_EQ(box.title, "");
    EXPECT_EQ(box.icon, PromptIcon::kError);
  }
  processes_.SetRunning({});
  EXPECT_TRUE(Press(state, folder, lock));
  EXPECT_EQ(state.Stage, 2);
  EXPECT_TRUE(lock.Held());
  InstallLock second(processes_);
  EXPECT_FALSE(second.Take(folder));
  lock.Release();
  EXPECT_FALSE(lock.Held());
  EXPECT_TRUE(second.Take(folder));
}

TEST_F(WindowRunTest, LockRefusesASecondInstallerOnTheSameFolderOnly) {
  const std::string folder = "C:\\Games\\GTA\\";
  processes_.HoldElsewhere(InstallLock::NameFor(folder));

  InstallLock same(processes_);
  WindowRunState state;
  state.Stage = 1;
  state.role = WindowRole::kUninstaller;
  EXPECT_FALSE(Press(state, folder, same));
  EXPECT_EQ(state.Stage, 1);
  ASSERT_EQ(windows_.Boxes().size(), 1u);
  EXPECT_EQ(windows_.Boxes()[0].text,
            "Another installation is currently in progress.\nWait for the completion and try again.");

  InstallLock other(processes_);
  WindowRunState elsewhere;
  elsewhere.Stage = 1;
  EXPECT_TRUE(Press(elsewhere, "D:\\Other\\", other));
  EXPECT_TRUE(other.Held());

  // The uninstaller role names the game running with its own text.
  processes_.SetRunning({"gta-sa.exe"});
  InstallLock third(processes_);
  WindowRunState removing;
  removing.role = WindowRole::kUninstaller;
  removing.Stage = 1;
  EXPECT_FALSE(Press(removing, "E:\\G\\", third));
  EXPECT_EQ(windows_.Boxes().back().text, Text(24));

  // A hosted run is not held back by the lock; manual mode does not look for the game.
  processes_.SetRunning({});
  WindowRunState hosted;
  hosted.Hosted = true;
  hosted.Stage = 1;
  InstallLock hosted_lock(processes_);
  EXPECT_TRUE(Press(hosted, folder, hosted_lock));
  processes_.SetRunning({"gta_sa.exe"});
  WindowRunState manual;
  manual.AutoInstall = false;
  manual.Stage = 1;
  EXPECT_TRUE(Press(manual, "F:\\Mods\\", third));
}

}  // namespace
}  // namespace quillon
