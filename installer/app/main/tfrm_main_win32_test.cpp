// The main window with partner offers on real Windows windows (the machine itself faked): the
// offer kit reports from its own thread and each report is handled on the window's thread,
// through a message posted to the main window.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>

#include "installer/app/main/pages_view.h"
#include "installer/app/main/tfrm_main.h"
#include "installer/app/testing/package_rig.h"
#include "installer/ui/win32/win32_window_system.h"

namespace quillon {
namespace {

using testing::kGamePath;
using testing::kInstallerPath;

// Opens nothing; notes on which thread the kit asked.
class ThreadNotingShell : public FakeShell {
 public:
  ErrorCode OpenUrl(const std::string& url) override {
    opened_on = GetCurrentThreadId();
    return FakeShell::OpenUrl(url);
  }
  std::atomic<DWORD> opened_on = 0;
};

// Notes on which thread the run completed (the bar goes full then).
class CompletionNotingView : public PagesView {
 public:
  using PagesView::PagesView;
  void SetProgress(int position) override {
    PagesView::SetProgress(position);
    if (position == 100) completed_on = GetCurrentThreadId();
  }
  DWORD completed_on = 0;
};

TEST(TfrmMainWin32, OfferReportsAreHandledOnTheWindowsThread) {
  FakeEnv fake;
  testing::ActionPackage package;
  package.Copy({{"mod.asi", "code"}});
  testing::PrepareMachine(fake, package);
  fake.system.SetModulePath(kInstallerPath);
  fake.registry.WriteString(RegistryRoot::kCurrentUser, "Halvorn", "Language", "EN");
  fake.registry.WriteString(RegistryRoot::kLocalMachine, "SOFTWARE\\Halvorn\\GTA San Andreas", "AutoPath",
                            std::string(kGamePath) + "\\");
  fake.files.WriteWholeFile("C:\\Downloads\\offers.json",
                            R"({"offers": [{"title": "Example browser", "page": "https://offers.invalid/a"},
                                           {"title": "Example player", "page": "https://offers.invalid/b"}]})");
  ThreadNotingShell shell;
  Env env = fake.env();
  env.shell = &shell;

  skin::DefaultSkin skin;
  ASSERT_TRUE(skin::DefaultSkin::Load(&skin));
  ui::win32::Win32WindowSystem windows;
  CompletionNotingView* view = nullptr;
  TfrmMain frm(env, windows, [&](ui::Form& form) {
    auto made = std::make_unique<CompletionNotingView>(windows, form, skin);
    view = made.get();
    return made;
  });
  view->Connect(frm);
  frm.FormCreate({});
  ASSERT_FALSE(frm.Terminated());
  ASSERT_TRUE(frm.state().OffersShown);
  frm.btnInstallClick();  // the offers page
  frm.btnInstallClick();  // the run
  ASSERT_TRUE(frm.state().OffersPending);
  EXPECT_FALSE(frm.state().Done);
  for (int i = 0; i < 1000 && !frm.state().Done; ++i) {
    windows.ProcessMessages();
    Sleep(10);
  }
  ASSERT_TRUE(frm.state().Done);
  EXPECT_EQ(frm.state().Stage, 3);
  EXPECT_EQ(shell.opened_urls(), (std::vector<std::string>{"https://offers.invalid/a", "https://offers.invalid/b"}));
  const DWORD window_thread = GetCurrentThreadId();
  EXPECT_NE(shell.opened_on.load(), 0u);
  EXPECT_NE(shell.opened_on.load(), window_thread);
  EXPECT_EQ(view->completed_on, window_thread);
}

}  // namespace
}  // namespace quillon
