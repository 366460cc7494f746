/*
 * Drives the main window end to end on a fake machine and a fake window system. Each test prepares
 * the machine from a package, creates a TfrmMain through a view factory, then presses its buttons
 * or sends it host messages. It then checks the run state, what the view was told, and what the
 * files, registry, shell and sent messages show afterwards. RecordingView captures the view's
 * calls without any pages; PagesTest and OffersTest put in the real PagesView, so presses go
 * through the program's own controls. Many tests start a second program with NewProgram and the
 * uninstaller path on the same FakeEnv, so a later program sees what an earlier one wrote.
 */
#include "installer/app/main/tfrm_main.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "installer/app/main/host_protocol.h"
#include "installer/app/main/pages_view.h"
#include "installer/app/pages/testing/page_controls.h"
#include "installer/app/testing/package_rig.h"
#include "installer/app/window/run_end.h"
#include "installer/app/window/run_texts.h"
#include "installer/game/testing/game_fixture.h"
#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/testing/fixed_text.h"
#include "installer/util/path.h"

namespace quillon {
namespace {

using testing::kGamePath;
using testing::kInstallerPath;
using testing::kUninstallerPath;

// Remembers what the window was told to show.
class RecordingView : public HeadlessView {
 public:
  // Counts the calls, so a refused start can be told apart by a count of 0.
  void ShowPackage(PackageComponents&, const TmiLangManager&) override { ++packages_shown; }
  void ApplyTexts(const MainWindowTexts& t) override { texts = t; }
  // Keeps every stage shown, in order.
  void ShowStage(const WindowRunState& state) override { stages.push_back(state.Stage); }
  void HideModelBlock() override { model_block_hidden = true; }
  // The position is recorded before the hook runs, so a test acting mid-run sees the position that
  // triggered it.
  void SetProgress(int position) override {
    progress.push_back(position);
    if (on_progress) on_progress();
  }
  void SetLog(const std::string& text) override { log = text; }
  void EnableLogMenu(const std::string& caption) override { log_menu = caption; }
  void SetPathControlsVisible(bool visible) override { path_controls_visible = visible; }

  int packages_shown = 0;
  MainWindowTexts texts;
  std::vector<int> stages;
  bool model_block_hidden = false;
  std::vector<int> progress;
  std::function<void()> on_progress;
  std::string log, log_menu;
  // Starts true, so false can only come from the window hiding the path controls.
  bool path_controls_visible = true;
};

class TfrmMainTest : public ::testing::Test {
 protected:
  // The package holds two files; the machine is prepared from it. EN is stored as the language and
  // AutoPath as the game folder with a trailing backslash, so creation finds both without asking.
  TfrmMainTest() {
    package_.Copy({{"data\\mod.txt", "mod text"}, {"mod.asi", "code"}});
    testing::PrepareMachine(fake_, package_);
    fake_.system.SetModulePath(kInstallerPath);
    fake_.registry.WriteString(RegistryRoot::kCurrentUser, "Halvorn", "Language", "EN");
    fake_.registry.WriteString(RegistryRoot::kLocalMachine, "SOFTWARE\\Halvorn\\GTA San Andreas",
                               "AutoPath", std::string(kGamePath) + "\\");
  }

  // The program path is set before the window is built; the uninstaller tests show that the role
  // the window takes follows this path.
  TfrmMain& Create(const std::vector<std::string>& arguments = {},
                   const std::string& program = kInstallerPath) {
    fake_.system.SetModulePath(program);
    // The view is owned by the TfrmMain, so view_ is only valid while main_ lives; Close clears
    // it.
    main_ = std::make_unique<TfrmMain>(fake_.env(), *windows_, [this](ui::Form&) {
      auto view = std::make_unique<RecordingView>();
      view_ = view.get();
      return view;
    });
    // Creation can end the program; callers check Terminated().
    main_->FormCreate(arguments);
    return *main_;
  }
  // The window goes as the program's end would take it.
  void Close() {
    // Destroying the window here, with the FakeEnv kept, lets a later program see what this one
    // left.
    main_.reset();
    view_ = nullptr;
  }

  // The game folder and everything in it (the Start menu's folders are not the game's).
  TreeSnapshot GameTree() {
    TreeSnapshot tree = testing::MachineTree(fake_);
    const std::string game = "c:\\games\\gta";
    // rfind with position 0 matches only at the start, so this keeps entries whose path begins
    // with the game folder. The match is case-sensitive and relies on the tree spelling paths as
    // written here.
    std::erase_if(tree.files, [&](const auto& f) { return f.first.rfind(game, 0) != 0; });
    std::erase_if(tree.folders, [&](const std::string& f) { return f.rfind(game, 0) != 0; });
    return tree;
  }

  // Texts are numbered from 1 but rLng counts from 0: Text(12) reads rLng(11), as TfrmMain::Text
  // does.
  std::string Text(int number) { return main_->languages().rLng(number - 1); }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    // Each message box shown so far, in the order it was shown.
    for (const auto& box : windows_->Boxes()) texts.push_back(box.text);
    return texts;
  }
  std::vector<std::pair<void*, std::uintptr_t>> SentCodes() const {
    std::vector<std::pair<void*, std::uintptr_t>> codes;
    for (const auto& m : windows_->Sent()) {
      // Every sent message must be the host message; only the target window and the wparam are
      // kept for comparison.
      EXPECT_EQ(m.message, kHostMessage);
      codes.push_back({m.window, m.wparam});
    }
    return codes;
  }
  void ExpectStartRefused(const std::string& text, const std::string& title);
  ui::fake::FakeWindowSystem& windows() { return *windows_; }
  // A fresh window system, as for the next program.
  void NewProgram() { windows_ = std::make_unique<ui::fake::FakeWindowSystem>(nullptr); }
  // How many game folders the records count: 0 until the first install is recorded.
  std::uint32_t RecordedFolders() {
    // Starts at 0; the value is read from the records' Account value.
    std::uint32_t count = 0;
    fake_.registry.ReadDword(RegistryRoot::kLocalMachine, "SOFTWARE\\Halvorn\\GTA San Andreas",
                             "Account", &count);
    return count;
  }
  std::vector<std::string> Hosted(const std::string& host = "Host") {
    // Flag and value pairs: "h-" with the game folder, "w-" with the host's window title, which
    // the hosted tests use to pick the host window.
    return {"h-", std::string(kGamePath) + "\\", "w-", host};
  }

  testing::ActionPackage package_;
  FakeEnv fake_;
  std::unique_ptr<ui::fake::FakeWindowSystem> windows_ =
      std::make_unique<ui::fake::FakeWindowSystem>(nullptr);
  std::unique_ptr<TfrmMain> main_;
  RecordingView* view_ = nullptr;
};

TEST_F(TfrmMainTest, CreationShowsTheWelcomePage) {
  TfrmMain& frm = Create();
  EXPECT_FALSE(frm.Terminated());
  // No box was shown during a normal creation.
  EXPECT_TRUE(windows_->Boxes().empty());
  EXPECT_EQ(frm.form().Caption(), "Test mod");
  EXPECT_FALSE(frm.manager().Completed());
  EXPECT_EQ(frm.manager().GameName(), "GTA San Andreas");
  EXPECT_EQ(frm.manager().rCurrentLanguage(), "EN");
  EXPECT_EQ(frm.state().role, WindowRole::kInstaller);
  EXPECT_EQ(frm.state().Stage, 0);
  EXPECT_EQ(view_->packages_shown, 1);
  EXPECT_EQ(view_->Path(), std::string(kGamePath) + "\\");
  // The welcome page's install button takes text 12 and the path label text 1.
  EXPECT_EQ(view_->texts.install_button, Text(12));
  EXPECT_EQ(view_->texts.path_label, Text(1));
  // The warning shows for a package the site's moderators did not check.
  EXPECT_EQ(view_->texts.show_warning, !frm.manager().Published);
}

// A start that cannot go on says why in an error box and ends the program before the package
// is read.
void TfrmMainTest::ExpectStartRefused(const std::string& text, const std::string& title) {
  // Creation stops: exactly one error box, the package is never shown, and the window system is
  // told to quit.
  TfrmMain& frm = Create();
  EXPECT_TRUE(frm.Terminated());
  ASSERT_EQ(windows().Boxes().size(), 1u);
  EXPECT_EQ(windows().Boxes()[0].text, text);
  EXPECT_EQ(windows().Boxes()[0].title, title);
  EXPECT_EQ(windows().Boxes()[0].icon, PromptIcon::kError);
  EXPECT_EQ(view_->packages_shown, 0);
  EXPECT_TRUE(windows().QuitCalled());
}

TEST_F(TfrmMainTest, StartWithoutResourceFileIsRefused) {
  // The program file is overwritten with 4096 filler bytes, so no resource can be found in it.
  fake_.files.WriteWholeFile(kInstallerPath, std::string(4096, 'x'));
  ExpectStartRefused("Incorrect data!", "Error!");
}

TEST_F(TfrmMainTest, StartWhileTheGameRunsIsRefused) {
  // The running game is listed in capitals here; the install-time check in a later test uses lower
  // case.
  fake_.processes.SetRunning({"GTA-SA.EXE"});
  ExpectStartRefused("Attention! To install the modification You should finish the game!", "");
}

TEST_F(TfrmMainTest, VisibleInstallRunsToTheFinishPageAndClosesOnFinish) {
  const TreeSnapshot before = GameTree();
  // The snapshot must hold files, or comparing it after the uninstall would prove nothing.
  ASSERT_FALSE(before.files.empty());
  // A companion-class window, the only one expected to receive a message after the install.
  void* companion = windows_->AddOtherWindow(kCompanionWindowClass, "Companion");
  TfrmMain& frm = Create();
  // Exit during the run is ignored: the actions are on their way.
  bool exit_tried = false;
  // Runs on each progress update. The first time the window is Busy it presses Exit; the run must
  // go on and the form stay visible.
  view_->on_progress = [&] {
    if (exit_tried || !frm.state().Busy) return;
    exit_tried = true;
    frm.btnExitClick();
  };
  frm.form().Show();
  // The press runs the whole install before it returns, so the finish page's state can be checked
  // right after.
  frm.btnInstallClick();
  EXPECT_TRUE(exit_tried);
  EXPECT_TRUE(frm.form().Visible());

  EXPECT_TRUE(view_->model_block_hidden);
  EXPECT_EQ(fake_.files.ReadWholeFile(std::string(kGamePath) + "\\data\\mod.txt").value_or(""),
            "mod text");
  EXPECT_TRUE(fake_.files.FileExists(kUninstallerPath));
  EXPECT_EQ(frm.state().Stage, 3);
  EXPECT_TRUE(frm.state().Done);
  EXPECT_FALSE(frm.state().Busy);
  EXPECT_FALSE(frm.state().Failed);
  EXPECT_TRUE(frm.manager().Completed());
  EXPECT_EQ(view_->progress.back(), 100);
  EXPECT_EQ(view_->texts.status, Text(10));
  EXPECT_EQ(view_->texts.install_button, Text(5));
  EXPECT_EQ(view_->log_menu, Text(45));
  EXPECT_NE(view_->log.find(Text(43)), std::string::npos);
  // The mod is recorded, the companion told, the folder free again.
  EXPECT_EQ(frm.state().AccountNumber, 1);
  // Only the companion window was sent anything, and only once.
  EXPECT_EQ(SentCodes(), (std::vector<std::pair<void*, std::uintptr_t>>{{companion, 666}}));
  // A second lock on the same folder can be taken, so the run released its own.
  InstallLock other(fake_.processes);
  EXPECT_TRUE(other.Take(std::string(kGamePath) + "\\"));
  other.Release();

  frm.CopyLogToClipboard();
  EXPECT_NE(windows_->ClipboardText().find(Text(43)), std::string::npos);

  // On the finish page the install button acts as Finish: the form hides and AutoPath is saved
  // again.
  frm.btnInstallClick();  // "Finish"
  EXPECT_FALSE(frm.form().Visible());
  std::string saved;
  fake_.registry.ReadString(RegistryRoot::kLocalMachine, "SOFTWARE\\Halvorn\\GTA San Andreas",
                            "AutoPath", &saved);
  EXPECT_EQ(saved, std::string(kGamePath) + "\\");
  Close();

  // The written uninstaller runs through the same window and leaves the folder as it was.
  NewProgram();
  // The same machine with the written uninstaller as the program: the role becomes kUninstaller.
  TfrmMain& un = Create({}, kUninstallerPath);
  EXPECT_EQ(un.state().role, WindowRole::kUninstaller);
  // The uninstaller hides the path controls, labels the path with text 47 and the button with text
  // 19.
  EXPECT_FALSE(view_->path_controls_visible);
  EXPECT_EQ(view_->texts.path_label, Text(47));
  EXPECT_EQ(view_->texts.install_button, Text(19));
  un.btnInstallClick();
  EXPECT_EQ(un.state().Stage, 3);
  EXPECT_EQ(view_->texts.status, Text(20));
  Close();
  // After the uninstall the game folder matches the snapshot taken before the install.
  EXPECT_EQ(GameTree(), before);
}

TEST_F(TfrmMainTest, FailedRunShowsTheFailurePage) {
  const TreeSnapshot before = testing::MachineTree(fake_);
  // A locked mod file makes the copy fail partway through the run.
  fake_.files.Lock(std::string(kGamePath) + "\\mod.asi");
  TfrmMain& frm = Create();
  frm.btnInstallClick();
  EXPECT_TRUE(frm.state().Failed);
  EXPECT_EQ(frm.state().Stage, 3);
  // The failure page: status text 11 in the failure colour, with the forum link (text 32) and info
  // (text 31) shown.
  EXPECT_EQ(view_->texts.status, Text(11));
  EXPECT_EQ(view_->texts.status_color, kFailedStatusColor);
  EXPECT_TRUE(view_->texts.show_links);
  EXPECT_EQ(view_->texts.forum_link, Text(32));
  EXPECT_EQ(view_->texts.info, Text(31));
  EXPECT_FALSE(frm.manager().Completed());
  // A failed run sends nothing.
  EXPECT_TRUE(SentCodes().empty());
  Close();
  fake_.files.Unlock(std::string(kGamePath) + "\\mod.asi");
  // The whole machine tree, not only the game folder, matches the snapshot once the lock is gone.
  EXPECT_EQ(testing::MachineTree(fake_), before);
}

// A run that cannot write its uninstaller changes nothing, says so and ends on the failure page.
TEST_F(TfrmMainTest, ServiceFolderThatCannotBeMadeStopsTheRunBeforeAnyChange) {
  // The service folder is removed, then its path locked with access denied, so the run cannot make
  // it again.
  ASSERT_EQ(fake_.files.RemoveDirectory(std::string(kGamePath) + "\\Halvorn"), err::kSuccess);
  fake_.files.Lock(std::string(kGamePath) + "\\Halvorn", err::kAccessDenied);
  const TreeSnapshot before = GameTree();
  TfrmMain& frm = Create();
  frm.btnInstallClick();
  EXPECT_TRUE(frm.state().Failed);
  EXPECT_EQ(frm.state().Stage, 3);
  EXPECT_EQ(view_->texts.status, Text(11));
  // The error goes through the environment's prompts, not a window-system box.
  ASSERT_EQ(fake_.prompts.shown().size(), 1u);
  EXPECT_NE(fake_.prompts.shown()[0].text.find("Error creating uninstalling file!"),
            std::string::npos);
  // Nothing in the game folder changed, not even the first mod file.
  EXPECT_EQ(GameTree(), before);
  EXPECT_FALSE(frm.manager().Completed());
}

// A player who only looks and leaves has the game folder as it was: the archive is marked when
// the run starts.
TEST_F(TfrmMainTest, TheArchiveIsMarkedWhenTheRunStartsNotWhenTheFolderIsChosen) {
  const std::string archive = std::string(kGamePath) + "\\models\\gta3.img";
  // An archive with one entry, written over the game's archive so its bytes can be compared.
  const std::string fresh = gametest::SaArchiveBytes({{"car.dff", 1, "data"}});
  fake_.files.WriteWholeFile(archive, fresh);
  const TreeSnapshot before = GameTree();
  TfrmMain& frm = Create();
  // Choosing the folder and leaving without a run must not touch the archive.
  frm.PathChanged();
  frm.btnExitClick();
  Close();
  EXPECT_EQ(GameTree(), before);

  NewProgram();
  TfrmMain& again = Create();
  // A fresh program that does run changes the archive's bytes.
  again.btnInstallClick();
  EXPECT_FALSE(again.state().Failed);
  EXPECT_NE(fake_.files.ReadWholeFile(archive).value_or(""), fresh);
}

// While the folder dialog is open the caption follows its selection; afterwards it names the
// mod again, whether a folder was chosen or the dialog cancelled.
TEST_F(TfrmMainTest, BrowsingLeavesTheCaptionAsItWas) {
  // The other folder holds the game's program file, so it can be chosen.
  fake_.files.WriteWholeFile("C:\\Other\\gta_sa.exe", "MZ");
  TfrmMain& frm = Create();
  // First a folder is chosen, then the empty answer stands for a cancelled dialog; the caption
  // names the mod after each.
  for (const char* next : {"C:\\Other\\", ""}) {
    windows_->next_folder_ = next;
    frm.btnOpenClick();
    EXPECT_EQ(frm.form().Caption(), "Test mod") << next;
  }
  // The cancelled dialog left the path at the folder chosen before.
  EXPECT_EQ(view_->Path(), "C:\\Other\\");
}

TEST_F(TfrmMainTest, LockAndRunningGameRefuseAtInstallAndLeaveThePage) {
  TfrmMain& frm = Create();
  const std::string lock = InstallLock::NameFor(std::string(kGamePath) + "\\");
  // The folder's lock is held by another process, so the install press must be refused.
  fake_.processes.HoldElsewhere(lock);
  frm.btnInstallClick();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Text(46)});
  // Stage 1, not the welcome page's 0: the press moved on before it was refused, and the window
  // stays there.
  EXPECT_EQ(frm.state().Stage, 1);
  fake_.processes.ReleaseElsewhere(lock);
  // With the lock free but the game running, each press shows its own box with text 23.
  fake_.processes.SetRunning({"gta_sa.exe"});
  frm.btnInstallClick();
  frm.btnInstallClick();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Text(46), Text(23), Text(23)}));
  EXPECT_EQ(frm.state().Stage, 1);
  // No refused press wrote the uninstaller.
  EXPECT_FALSE(fake_.files.FileExists(kUninstallerPath));
  fake_.processes.SetRunning({});
  // Once the game stops, the same press runs through to the finish page.
  frm.btnInstallClick();
  EXPECT_EQ(frm.state().Stage, 3);
  EXPECT_TRUE(fake_.files.FileExists(kUninstallerPath));
}

TEST_F(TfrmMainTest, HostedRunTalksToTheHostAndEnds) {
  void* host = windows_->AddOtherWindow(kHostWindowClass, "Host");
  // Two host-class windows; only the one titled as the "w-" argument is taken.
  windows_->AddOtherWindow(kHostWindowClass, "Other host");
  // With no language stored, a shown program would ask; the hosted run must still show nothing.
  fake_.registry.DeleteValue(RegistryRoot::kCurrentUser, "Halvorn", "Language");
  std::vector<std::string> args = Hosted();
  // "mn-" and "gp-" reach the package's description store as MODEL_PARAM NAME and PATH.
  args.insert(args.end(), {"mn-", "bmyst", "gp-", "models\\bmyst.dff"});
  TfrmMain& frm = Create(args);
  EXPECT_FALSE(frm.Terminated());
  EXPECT_TRUE(frm.state().Hosted);
  EXPECT_TRUE(frm.manager().Silent());
  // The caption is the host's title followed by "_MOD".
  EXPECT_EQ(frm.form().Caption(), "Host_MOD");
  EXPECT_EQ(frm.HostWindow(), host);
  EXPECT_EQ(frm.manager().DescriptionStore().ReadString("MODEL_PARAM", "NAME", ""), "bmyst");
  EXPECT_EQ(frm.manager().DescriptionStore().ReadString("MODEL_PARAM", "PATH", ""),
            "models\\bmyst.dff");
  // Creation already sent the host one code, before any start message.
  EXPECT_EQ(SentCodes(), (std::vector<std::pair<void*, std::uintptr_t>>{{host, 20002}}));

  // A wrong wparam or a wrong message is not taken; only kHostMessage with kHostedStart starts the
  // run.
  EXPECT_FALSE(frm.AppMessage(kHostMessage, 12345));
  EXPECT_FALSE(frm.AppMessage(kHostMessage + 1, kHostedStart));
  // The run completes inside the message call, then reports success to the host and ends the
  // program with code 0.
  EXPECT_TRUE(frm.AppMessage(kHostMessage, kHostedStart));
  EXPECT_TRUE(fake_.files.FileExists(std::string(kGamePath) + "\\mod.asi"));
  EXPECT_EQ(SentCodes(), (std::vector<std::pair<void*, std::uintptr_t>>{
                             {host, 20002}, {host, kHostedRunSucceeded}}));
  EXPECT_TRUE(frm.Terminated());
  EXPECT_EQ(frm.ExitCode(), 0);
  // The mod is recorded before the host hears of it; the host's installs get no shortcut.
  EXPECT_EQ(RecordedFolders(), 1u);
  EXPECT_TRUE(fake_.shell.links().empty());
  // Nothing was shown: no window, no box, no picker.
  for (const auto* form : windows_->Forms()) EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(windows_->Boxes().empty());
  EXPECT_TRUE(frm.manager().Completed());
}

TEST_F(TfrmMainTest, InstallWhoseShortcutCannotBeMadeStillEndsOnTheFinishPage) {
  // Every shortcut the shell is asked for fails with access denied.
  fake_.shell.FailLinks(err::kAccessDenied);
  TfrmMain& frm = Create();
  frm.form().Show();
  frm.btnInstallClick();
  EXPECT_TRUE(fake_.files.FileExists(kUninstallerPath));
  EXPECT_TRUE(fake_.shell.links().empty());
  EXPECT_EQ(frm.state().Stage, 3);
  EXPECT_TRUE(frm.state().Done);
  EXPECT_FALSE(frm.state().Failed);
  EXPECT_TRUE(frm.manager().Completed());
  EXPECT_EQ(frm.state().AccountNumber, 1);
  EXPECT_NE(view_->log.find(Text(43)), std::string::npos);
  // The shortcut failure shows no box, and the run still counts as done and recorded.
  EXPECT_TRUE(windows_->Boxes().empty());
  Close();
}

TEST_F(TfrmMainTest, HostedRunThatFailsSendsTheErrorCode) {
  void* host = windows_->AddOtherWindow(kHostWindowClass, "Host");
  fake_.files.Lock(std::string(kGamePath) + "\\mod.asi");
  TfrmMain& frm = Create(Hosted());
  // The run fails on the locked file; the host gets kHostedRunFailed and the program ends without
  // a box.
  frm.AppMessage(kHostMessage, kHostedStart);
  EXPECT_EQ(SentCodes(), (std::vector<std::pair<void*, std::uintptr_t>>{
                             {host, 20002}, {host, kHostedRunFailed}}));
  EXPECT_TRUE(frm.Terminated());
  EXPECT_TRUE(windows_->Boxes().empty());
}

TEST_F(TfrmMainTest, HostedStartWithoutItsHostEndsWithoutShowingAnything) {
  // One window has the host class with another title, the other the host's title with another
  // class, so neither matches.
  windows_->AddOtherWindow(kHostWindowClass, "Someone else");
  windows_->AddOtherWindow("OtherClass", "Host");
  TfrmMain& frm = Create(Hosted());
  // Creation ends the program without sending a message, showing a box or making the form visible.
  EXPECT_TRUE(frm.Terminated());
  EXPECT_TRUE(windows_->Sent().empty());
  EXPECT_TRUE(windows_->Boxes().empty());
  EXPECT_FALSE(frm.form().Visible());
}

TEST_F(TfrmMainTest, UninstallerForAMovedGameAsksForTheFolder) {
  {
    // An install first, so the uninstaller and the records exist.
    TfrmMain& frm = Create();
    frm.btnInstallClick();
    Close();
  }
  // With the game's program gone, the uninstaller cannot use the recorded folder.
  fake_.files.DeleteFile(std::string(kGamePath) + "\\gta_sa.exe");
  NewProgram();
  TfrmMain& un = Create({}, kUninstallerPath);
  // The path controls come back with the installer's label (text 1), and an information box (text
  // 48, title 26) asks for the folder; the program keeps running.
  EXPECT_TRUE(view_->path_controls_visible);
  EXPECT_EQ(view_->texts.path_label, Text(1));
  ASSERT_EQ(windows_->Boxes().size(), 1u);
  EXPECT_EQ(windows_->Boxes()[0].text, Text(48));
  EXPECT_EQ(windows_->Boxes()[0].title, Text(26));
  EXPECT_EQ(windows_->Boxes()[0].icon, PromptIcon::kInformation);
  EXPECT_FALSE(un.Terminated());
}

TEST_F(TfrmMainTest, InstallTypeToggleSwitchesPathAndCaption) {
  TfrmMain& frm = Create();
  // Remember is ticked first, so the toggle can be seen to clear it.
  view_->SetRemember(true);
  frm.btnTypeInstallClick();
  EXPECT_FALSE(frm.state().AutoInstall);
  EXPECT_FALSE(view_->Remember());
  // Manual install: label text 27, type index 1, and a path that is the manager's game path rather
  // than the automatic one.
  EXPECT_EQ(view_->texts.path_label, Text(27));
  EXPECT_EQ(view_->texts.install_type_index, 1);
  EXPECT_EQ(frm.manager().rGamePath(), view_->Path());
  EXPECT_NE(view_->Path(), std::string(kGamePath) + "\\");
  // A second toggle restores the automatic path and label text 1.
  frm.btnTypeInstallClick();
  EXPECT_TRUE(frm.state().AutoInstall);
  EXPECT_EQ(view_->Path(), std::string(kGamePath) + "\\");
  EXPECT_EQ(view_->texts.path_label, Text(1));
}

TEST_F(TfrmMainTest, ExitBeforeARunClosesWithoutSaving) {
  TfrmMain& frm = Create();
  frm.form().Show();
  // AutoPath is deleted first, so any save by Exit would bring it back.
  fake_.registry.DeleteValue(RegistryRoot::kLocalMachine, "SOFTWARE\\Halvorn\\GTA San Andreas",
                             "AutoPath");
  frm.btnExitClick();
  EXPECT_FALSE(frm.form().Visible());
  EXPECT_TRUE(windows_->QuitCalled());
  std::string saved;
  // The value is still missing: Exit before a run saves nothing.
  EXPECT_NE(fake_.registry.ReadString(RegistryRoot::kLocalMachine,
                                      "SOFTWARE\\Halvorn\\GTA San Andreas", "AutoPath", &saved),
            err::kSuccess);
}

// The pages' view with a hook into the run: the test acts while the actions are on their way.
class RunHookedPagesView : public PagesView {
 public:
  using PagesView::PagesView;
  // The base class shows the position before the hook runs, so the hook sees the pages as updated.
  void SetProgress(int position) override {
    PagesView::SetProgress(position);
    if (on_progress) on_progress();
  }
  std::function<void()> on_progress;
};

// The window with the program's own pages on a fake window system that measures text.
class PagesTest : public TfrmMainTest {
 protected:
  PagesTest() {
    // The default skin must load; the pages are built with it.
    EXPECT_TRUE(skin::DefaultSkin::Load(&skin_));
    // This window system measures text, which the real pages need to lay out.
    windows_ = std::make_unique<ui::fake::FakeWindowSystem>(&text_);
  }
  // The window goes before any member it relies on: the skin, the text measurer and the base's
  // window system.
  ~PagesTest() override { frm_.reset(); }

  TfrmMain& CreateWithPages(const std::vector<std::string>& arguments = {},
                            const std::string& program = kInstallerPath) {
    fake_.system.SetModulePath(program);
    // The real pages are built on the window's form with the default skin; the raw pointer stays
    // valid while frm_ lives.
    frm_ = std::make_unique<TfrmMain>(fake_.env(), *windows_, [this](ui::Form& form) {
      auto view = std::make_unique<RunHookedPagesView>(*windows_, form, skin_);
      pages_view_ = view.get();
      return view;
    });
    // Connect comes before FormCreate, so the pages are wired to this window before creation shows
    // anything.
    pages_view_->Connect(*frm_);
    frm_->FormCreate(arguments);
    return *frm_;
  }
  MainPages& pages() { return pages_view_->pages(); }
  testing::PageControls page() { return testing::PageControls(pages()); }
  // Reads through frm_; the base's Text uses main_, which this fixture never sets.
  std::string Text(int number) { return frm_->languages().rLng(number - 1); }

  skin::DefaultSkin skin_;
  ui::testing::FixedText text_{7, 14};
  std::unique_ptr<TfrmMain> frm_;
  RunHookedPagesView* pages_view_ = nullptr;
};

// The program's pages, driven by their own buttons: the window's logic answers them.
// The first-start picker comes before the main window and is kept above every window; the
// language button's picker is owned by the main window, which takes no input meanwhile.
TEST_F(PagesTest, LanguagePickersStayInFront) {
  // No language is stored, so creation shows the first-start picker.
  fake_.registry.DeleteValue(RegistryRoot::kCurrentUser, "Halvorn", "Language");
  std::vector<ui::FormOptions> pickers;
  // Every modal form is recorded and closed at once, so creation and the click do not wait on it.
  windows_->OnModal = [&](ui::fake::FakeForm& form) {
    pickers.push_back(form.Options());
    form.Close();
  };
  TfrmMain& frm = CreateWithPages();
  // The first-start picker: kept on top and owned by no window.
  ASSERT_EQ(pickers.size(), 1u);
  EXPECT_TRUE(pickers[0].topmost);
  EXPECT_EQ(pickers[0].owner, nullptr);
  frm.imgLangClick();
  ASSERT_EQ(pickers.size(), 2u);
  // The button's picker is owned by the main form and not kept on top.
  EXPECT_EQ(pickers[1].owner, &frm.form());
  EXPECT_FALSE(pickers[1].topmost);
}

// The uploader's name, styled as a link, opens the uploader's page in the current language.
TEST_F(PagesTest, UploaderNameOpensTheUploadersPage) {
  TfrmMain& frm = CreateWithPages();
  // A name with non-ASCII letters and a space, written after creation, so the press reads the
  // current value.
  frm.manager().DescriptionStore().WriteString("UPLOADER_DESCRIPTION", "UPLOADER_NAME", "Иван Ё");
  page().Press("lblUploaderText");
  ASSERT_EQ(fake_.shell.opened_urls().size(), 1u);
  // The name's UTF-8 bytes are percent-encoded, the space as %20, inside a path that holds the
  // current language code.
  EXPECT_EQ(fake_.shell.opened_urls()[0],
            "https://www.halvorn.com/en/user/%D0%98%D0%B2%D0%B0%D0%BD%20%D0%81/");
}

TEST_F(PagesTest, PagesButtonsDriveTheRun) {
  TfrmMain& frm = CreateWithPages();
  ASSERT_FALSE(frm.Terminated());
  ui::fake::FakeWindowSystem& windows = *windows_;
  PagesView* pages = pages_view_;
  MainPages& p = pages->pages();
  const testing::PageControls shown(p);
  // "Change" opens the model picker over the window.
  int picker_shown = 0;
  // Counts each showing of the picker's form.
  pages->picker().form().OnShow = [&] { ++picker_shown; };
  shown.Press("btnRPM");
  EXPECT_EQ(picker_shown, 1);
  // The picker is owned by the main form.
  EXPECT_EQ(static_cast<ui::fake::FakeForm&>(pages->picker().form()).Options().owner, &frm.form());
  EXPECT_EQ(shown.Label("lblModName").Caption(), "Test mod");
  EXPECT_EQ(p.Path(), std::string(kGamePath) + "\\");
  EXPECT_EQ(shown.Button("btnInstall").Caption(), "Install");
  // No screenshots: the narrow window.
  EXPECT_EQ(frm.form().GetSurface().ClientSize().width, MainPages::kNarrowWidth);

  // The pages' install event runs the whole install before it returns.
  p.events.OnInstall();
  EXPECT_EQ(frm.state().Stage, 3);
  EXPECT_EQ(shown.Button("btnInstall").Caption(), "Finish");
  EXPECT_EQ(shown.Label("lblStatus").Caption(), "Installation successfully completed! Enjoy the game!");
  EXPECT_EQ(p.Progress(), 100);
  EXPECT_TRUE(fake_.files.FileExists(std::string(kGamePath) + "\\mod.asi"));

  frm.form().Show();
  // Exit on the finish page saves the path and quits.
  p.events.OnExit();  // after the run: saves the path and closes
  EXPECT_FALSE(frm.form().Visible());
  EXPECT_TRUE(windows.QuitCalled());
}

// Every language change rewrites the author and uploader panels, on every page; on the run's
// pages the log keeps the description's place.
TEST_F(PagesTest, LanguageChangeRewritesThePanelsOnEveryPage) {
  TfrmMain& frm = CreateWithPages();
  ASSERT_FALSE(frm.Terminated());
  RunHookedPagesView* view = pages_view_;
  MainPages& p = view->pages();
  const testing::PageControls window(p);
  struct Captions {
    std::string autor, email, web, uploader;
    // Defaulted equality compares the four captions in order.
    bool operator==(const Captions&) const = default;
  };
  const auto shown = [&] {
    return Captions{window.Label("lblAutorNameCaption").Caption(), window.Label("lblEmailCaption").Caption(),
                    window.Label("lblWebCaption").Caption(), window.Label("lblUploaderCaption").Caption()};
  };
  const Captions english{"Autor:", "Email:", "Web Site to Autor:", "Uploader:"};
  const Captions russian{"Автор:", "Email:", "Сайт автора:", "Добавил:"};
  const Captions german{"Der Autor:", "Email:", "Seite:", "Uploader:"};
  EXPECT_EQ(shown(), english);

  // Welcome page.
  frm.languages().ChangeLanguage("RU");
  EXPECT_EQ(shown(), russian);
  // On the welcome page the description label shows the mod's description.
  EXPECT_EQ(window.Label("lblDescription").Caption(), frm.components().WMModDescriptionData.Description());
  frm.languages().ChangeLanguage("EN");
  EXPECT_EQ(shown(), english);

  // Run page, while the actions run: a few lines of the log are there by then.
  std::string log_at_change;
  bool changed = false;
  // Acts once, on the first progress update while Busy with some log already shown. It changes the
  // language mid-run, then checks that the panels follow while the log text stays as it was.
  view->on_progress = [&] {
    if (changed || !frm.state().Busy || window.Label("lblDescription").Caption().empty()) return;
    changed = true;
    log_at_change = window.Label("lblDescription").Caption();
    frm.languages().ChangeLanguage("DE");
    EXPECT_EQ(shown(), german);
    EXPECT_EQ(window.Label("lblDescription").Caption(), log_at_change);
  };
  p.events.OnInstall();
  EXPECT_TRUE(changed);
  ASSERT_EQ(frm.state().Stage, 3);

  // Finish page: the whole log stays.
  const std::string log = window.Label("lblDescription").Caption();
  // The finished log still holds what was shown when the language changed.
  ASSERT_NE(log.find(log_at_change), std::string::npos);
  frm.languages().ChangeLanguage("RU");
  EXPECT_EQ(shown(), russian);
  EXPECT_EQ(window.Label("lblDescription").Caption(), log);
  EXPECT_EQ(window.Button("btnInstall").Caption(), "завершить");
  // rLng(44) is text 45, the log menu caption seen in the recording test.
  EXPECT_EQ(p.LogMenuCaption(), frm.languages().rLng(44));
  frm.languages().ChangeLanguage("DE");
  EXPECT_EQ(p.LogMenuCaption(), frm.languages().rLng(44));
  // After the change to DE the menu no longer shows the English caption.
  EXPECT_NE(p.LogMenuCaption(), "Copy to clipboard");
}

// --- skins ------------------------------------------------------------------------------------

// A 2 x 1 skin atlas: a green pixel, then a blue one.
std::string TwoPixelAtlas() {
  // Pixel 0 green, pixel 1 blue; the PNG bytes are returned as a string.
  ui::Bitmap atlas(2, 1);
  atlas.Set(0, 0, ui::Rgb(0, 255, 0));
  atlas.Set(1, 0, ui::Rgb(0, 0, 255));
  const std::vector<std::uint8_t> png = ui::EncodePng(atlas);
  return std::string(png.begin(), png.end());
}

// The window's colour and the background pixel at its top-left corner.
std::pair<ui::Color, ui::Color> WindowLook(TfrmMain& frm) {
  // The surface's own colour and the rendered pixel at (0, 0).
  ui::Surface& s = frm.form().GetSurface();
  return {s.GetColor(), s.RenderAll().At(0, 0)};
}

const ui::Color kRed = ui::Rgb(255, 0, 0);
const ui::Color kGreen = ui::Rgb(0, 255, 0);
const ui::Color kBlue = ui::Rgb(0, 0, 255);

TEST_F(TfrmMainTest, PackageSkinDressesTheWindowAndTheUninstallerItWrites) {
  const std::string atlas = TwoPixelAtlas();
  // Colour red and a background region at left 1, the blue pixel, so the window should look (red,
  // blue).
  package_.Skin(std::vector<std::uint8_t>(atlas.begin(), atlas.end()),
                R"({"frmMain":{"Color":"clRed","Background":{"left":1,"top":0,"width":1,"height":1}}})");
  // The machine is prepared again because the package changed after the fixture's constructor.
  testing::PrepareMachine(fake_, package_);
  TfrmMain& frm = Create();
  ASSERT_FALSE(frm.Terminated()) << frm.manager().PackageError();
  // A package skin, not designer files.
  EXPECT_FALSE(frm.skin_manager().LoadedFromFiles());
  EXPECT_EQ(WindowLook(frm), std::make_pair(kRed, kBlue));
  frm.btnInstallClick();
  ASSERT_EQ(frm.state().Stage, 3);
  Close();

  NewProgram();
  TfrmMain& un = Create({}, kUninstallerPath);
  ASSERT_FALSE(un.Terminated());
  EXPECT_EQ(un.state().role, WindowRole::kUninstaller);
  // The uninstaller the install wrote carries the same skin.
  EXPECT_EQ(WindowLook(un), std::make_pair(kRed, kBlue));
}

TEST_F(TfrmMainTest, DesignersSkinFilesBesideTheProgramAreAppliedAndWatched) {
  // The two designer files, written in the folder the test treats as the program's own.
  const std::string folder = "C:\\Downloads\\";
  fake_.files.WriteWholeFile(folder + "skin.png", TwoPixelAtlas());
  fake_.files.WriteWholeFile(folder + "skin.json",
                             R"({"frmMain":{"Color":"clRed","Background":{"left":0,"top":0,"width":1,"height":1}}})");
  TfrmMain& frm = Create();
  ASSERT_TRUE(frm.skin_manager().LoadedFromFiles());
  // Before the first watch tick the window does not have the file's colour yet.
  const ui::Color before = frm.form().GetSurface().GetColor();
  EXPECT_NE(before, kRed);
  // One watch interval applies the files: red, with the region at left 0, the green pixel.
  windows_->timers().Advance(TWMSkinManager::kWatchIntervalMs);
  EXPECT_EQ(WindowLook(frm), std::make_pair(kRed, kGreen));

  // The rewritten document is picked up at the next tick: blue, with the blue pixel at left 1.
  fake_.files.WriteWholeFile(folder + "skin.json",
                             R"({"frmMain":{"Color":"clBlue","Background":{"left":1,"top":0,"width":1,"height":1}}})");
  windows_->timers().Advance(TWMSkinManager::kWatchIntervalMs);
  EXPECT_EQ(WindowLook(frm), std::make_pair(kBlue, kBlue));
}

// Designer mode needs both files, and a hosted installer (never shown) does not watch them.
TEST_F(TfrmMainTest, DesignersModeStaysOffWithoutBothFilesOrWhenHosted) {
  struct Case {
    const char* what;
    bool png, json, hosted;
  };
  const Case cases[] = {
      {"atlas only", true, false, false},
      {"document only", false, true, false},
      {"hosted", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewProgram();
    const std::string folder = "C:\\Downloads\\";
    // The FakeEnv lives across the cases, so both files are removed before each one writes its
    // own.
    fake_.files.DeleteFile(folder + "skin.png");
    fake_.files.DeleteFile(folder + "skin.json");
    if (c.png) fake_.files.WriteWholeFile(folder + "skin.png", TwoPixelAtlas());
    if (c.json) fake_.files.WriteWholeFile(folder + "skin.json", R"({"frmMain":{"Color":"clRed"}})");
    // The host window goes into this case's fresh window system.
    if (c.hosted) windows_->AddOtherWindow(kHostWindowClass, "Host");
    TfrmMain& frm = Create(c.hosted ? Hosted() : std::vector<std::string>{});
    ASSERT_FALSE(frm.Terminated());
    EXPECT_FALSE(frm.skin_manager().LoadedFromFiles());
    // Whatever timers would fire in 1000 ms, the window never takes the file's red.
    windows_->timers().Advance(1000);
    EXPECT_NE(frm.form().GetSurface().GetColor(), kRed);
    Close();
  }
}

// Through the real pages: the skin names the main window's controls and the model picker's.
TEST_F(PagesTest, PackageSkinReachesThePagesAndThePicker) {
  const std::string atlas = TwoPixelAtlas();
  // The skin styles the name label's font, sizes the install button from a 1 x 1 region, and sets
  // a line count on a control in the picker's form.
  package_.Skin(std::vector<std::uint8_t>(atlas.begin(), atlas.end()),
                R"({"frmMain":{"lblModName":{"FontColor":"clRed"},)"
                R"("btnInstall":{"CenterPartButton":{"left":1,"top":0,"width":1,"height":1}}},)"
                R"("frmRPM":{"WTSPPageGraphicControl1":{"LineCount":7}}})");
  testing::PrepareMachine(fake_, package_);
  TfrmMain& frm = CreateWithPages();
  ASSERT_FALSE(frm.Terminated());
  PagesView* pages = pages_view_;
  const testing::PageControls shown(pages->pages());
  EXPECT_EQ(shown.Get("lblModName").GetFont().color, kRed);
  // The button's height follows the 1-pixel region.
  EXPECT_EQ(shown.Get("btnInstall").Height(), 1);
  EXPECT_EQ(ui::testing::Named<controls::WTSPPageGraphicControl>(pages->picker().form().GetSurface(),
                                                                  "WTSPPageGraphicControl1")
                .LineCount,
            7);
}

// The visible window with partner offers listed beside the program: the offers page, the
// choices, the kit's reports handed to the window's thread and completion after the last.
class OffersTest : public PagesTest {
 protected:
  // offers.json beside `program`, one https page per title.
  void ListOffers(const std::vector<std::string>& titles, const std::string& program = kInstallerPath) {
    // Writes {"offers": [{"title", "page"}, ...]} in the program's directory, with page i taken
    // from Page(i).
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < titles.size(); ++i)
      list.push_back({{"title", titles[i]}, {"page", Page(i)}});
    fake_.files.WriteWholeFile(path::Directory(program) + "offers.json",
                               nlohmann::json{{"offers", list}}.dump());
  }
  static std::string Page(std::size_t i) { return "https://offers.example/" + std::to_string(i); }

  // The window's message loop, until the run has ended (the kit reports from its own thread).
  void RunMessagesUntilDone() {
    // At most 1000 rounds of a 20 ms wait for posted messages, then processing them; the run must
    // be Done by the end.
    for (int i = 0; i < 1000 && !frm_->state().Done; ++i) {
      windows_->WaitForPosted(20);
      windows_->ProcessMessages();
    }
    ASSERT_TRUE(frm_->state().Done);
  }

  std::vector<std::string> ShownRowTitles() {
    std::vector<std::string> titles;
    // Only rows whose label is visible count as shown.
    for (const auto& row : pages().OfferRows())
      if (row.label->Visible()) titles.push_back(row.label->Caption());
    return titles;
  }
};

TEST_F(OffersTest, OffersPageComesBeforeTheRunAndTheRunCompletesAfterTheKitsLastReport) {
  ListOffers({"Browser", "Player", "Editor"});
  TfrmMain& frm = CreateWithPages();
  ASSERT_FALSE(frm.Terminated());
  EXPECT_TRUE(frm.state().OffersShown);
  // The kit reports the placement text "330" from kPlacement.
  EXPECT_EQ(frm.offer_kit()->Placement(), "330");
  // With offers to show, the welcome page's button reads Next instead of Install.
  EXPECT_EQ(page().Button("btnInstall").Caption(), "Next");
  EXPECT_TRUE(ShownRowTitles().empty());  // not on the welcome page

  // First press: the offers page, nothing installed yet; full installation ticks everything.
  pages().events.OnInstall();
  // The first press moves to the offers page, stage 1, without starting the run.
  EXPECT_EQ(frm.state().Stage, 1);
  EXPECT_FALSE(frm.state().Busy);
  EXPECT_FALSE(fake_.files.FileExists(std::string(kGamePath) + "\\mod.asi"));
  EXPECT_EQ(page().Label("lblModName").Caption(), Text(40));
  EXPECT_EQ(page().Button("btnInstall").Caption(), Text(12));
  // Full installation is ticked, so every offer is ticked and cannot be changed.
  EXPECT_TRUE(page().Get("chkCustomInstall").Visible() && page().Box("chkCustomInstall").Checked());
  EXPECT_TRUE(page().Get("chkUserInstall").Visible());
  EXPECT_EQ(ShownRowTitles(), (std::vector<std::string>{"Browser", "Player", "Editor"}));
  for (const auto& row : pages().OfferRows()) EXPECT_TRUE(row.box->Checked() && !row.box->Enabled());

  // The user's own choice: "Player" is left out.
  page().Click("chkUserInstall");
  const auto& player = pages().OfferRows()[1];
  page().Click(player.label->name);
  ASSERT_FALSE(player.box->Checked());

  // Second press: the run keeps 2 points of the bar per chosen offer until the kit reports.
  int highest_during_run = 0;
  pages_view_->on_progress = [&] {
    if (frm.state().Busy) highest_during_run = std::max(highest_during_run, pages().Progress());
  };
  pages().events.OnInstall();
  EXPECT_TRUE(fake_.files.FileExists(std::string(kGamePath) + "\\mod.asi"));
  EXPECT_TRUE(frm.state().OffersPending);
  // Two offers are chosen, at 2 points each, so 4 points are held back.
  EXPECT_EQ(frm.state().OfferReserve, 4);
  const int without_reserve = ProgressPosition(frm.manager().Progress, frm.manager().ProgressTotal(), 0);
  EXPECT_GT(without_reserve, 50);
  // The bar stopped 4 points below where the finished actions would put it without a reserve.
  EXPECT_EQ(highest_during_run, without_reserve - 4);
  EXPECT_TRUE(ShownRowTitles().empty());
  // The actions are done but the run is not: no finish page before the kit's last report.
  EXPECT_EQ(frm.state().Stage, 2);
  EXPECT_TRUE(frm.state().Busy);
  EXPECT_FALSE(frm.state().Done);
  EXPECT_EQ(RecordedFolders(), 0u);
  EXPECT_TRUE(fake_.shell.links().empty());
  frm.form().Show();
  // Exit while the run waits for the kit is ignored; the form stays.
  frm.btnExitClick();
  EXPECT_TRUE(frm.form().Visible());

  RunMessagesUntilDone();
  EXPECT_EQ(frm.state().Stage, 3);
  EXPECT_FALSE(frm.state().Busy);
  EXPECT_EQ(page().Button("btnInstall").Caption(), "Finish");
  EXPECT_EQ(page().Label("lblStatus").Caption(), Text(10));
  EXPECT_EQ(pages().Progress(), 100);
  // Only the pages of the chosen offers, 0 and 2, were opened.
  EXPECT_EQ(fake_.shell.opened_urls(), (std::vector<std::string>{Page(0), Page(2)}));
  EXPECT_TRUE(frm.manager().Completed());
  // Completion records the folder and makes the one shortcut only after the kit's last report.
  EXPECT_EQ(RecordedFolders(), 1u);
  EXPECT_EQ(fake_.shell.links().size(), 1u);
  EXPECT_EQ(frm.state().AccountNumber, 1);
}

// Where no offer may be made, the window goes straight from the welcome page to the run and
// nothing is opened: no list, a hosted start, the uninstaller, or a run that failed.
TEST_F(OffersTest, NoOffersWithoutTheListWhenHostedInTheUninstallerOrAfterAFailure) {
  {
    SCOPED_TRACE("an install leaves the uninstaller, with a list beside it");
    // The list sits beside the uninstaller's path; the installer's own folder has none.
    ListOffers({"Browser"}, kUninstallerPath);
    TfrmMain& frm = CreateWithPages();
    EXPECT_FALSE(frm.state().OffersShown);
    pages().events.OnInstall();
    EXPECT_EQ(frm.state().Stage, 3);
    // The window goes and a new window system comes before the uninstaller runs on the same
    // machine.
    frm_.reset();
    windows_ = std::make_unique<ui::fake::FakeWindowSystem>(&text_);
    TfrmMain& un = CreateWithPages({}, kUninstallerPath);
    EXPECT_EQ(un.state().role, WindowRole::kUninstaller);
    // Even with a list beside it, the uninstaller shows no offers.
    EXPECT_FALSE(un.state().OffersShown);
    EXPECT_TRUE(pages().OfferRows().empty());
    pages().events.OnInstall();
    EXPECT_EQ(un.state().Stage, 3);
    frm_.reset();
  }
  ListOffers({"Browser"});
  {
    SCOPED_TRACE("hosted");
    windows_ = std::make_unique<ui::fake::FakeWindowSystem>(&text_);
    void* host = windows_->AddOtherWindow(kHostWindowClass, "Host");
    TfrmMain& frm = CreateWithPages(Hosted());
    // A hosted start still makes the kit, but shows no offers page and leaves nothing pending.
    EXPECT_EQ(frm.offer_kit()->Placement(), "330");
    EXPECT_FALSE(frm.state().OffersShown);
    EXPECT_TRUE(pages().OfferRows().empty());
    frm.AppMessage(kHostMessage, kHostedStart);
    EXPECT_FALSE(frm.state().OffersPending);
    EXPECT_EQ(SentCodes().back(), (std::pair<void*, std::uintptr_t>{host, kHostedRunSucceeded}));
    frm_.reset();
  }
  {
    SCOPED_TRACE("a failed run");
    windows_ = std::make_unique<ui::fake::FakeWindowSystem>(&text_);
    // The locked mod file makes the run fail after the offers page.
    fake_.files.Lock(std::string(kGamePath) + "\\mod.asi");
    TfrmMain& frm = CreateWithPages();
    ASSERT_TRUE(frm.state().OffersShown);
    pages().events.OnInstall();
    // One press for the offers page, a second for the run.
    pages().events.OnInstall();
    // Finished at once: nothing waits for the kit.
    EXPECT_TRUE(frm.state().Failed);
    EXPECT_EQ(frm.state().Stage, 3);
    EXPECT_FALSE(frm.state().OffersPending);
    // Nothing was posted to the window for the kit to finish.
    EXPECT_FALSE(windows_->WaitForPosted(0));
    frm_.reset();
    fake_.files.Unlock(std::string(kGamePath) + "\\mod.asi");
  }
  {
    SCOPED_TRACE("no list");
    // Without a list the button reads Install and one press runs to the finish page.
    fake_.files.DeleteFile(path::Directory(kInstallerPath) + "offers.json");
    windows_ = std::make_unique<ui::fake::FakeWindowSystem>(&text_);
    TfrmMain& frm = CreateWithPages();
    EXPECT_FALSE(frm.state().OffersShown);
    EXPECT_EQ(page().Button("btnInstall").Caption(), "Install");
    pages().events.OnInstall();
    EXPECT_EQ(frm.state().Stage, 3);
  }
  // No case opened any offer page.
  EXPECT_TRUE(fake_.shell.opened_urls().empty());
}

}  // namespace
}  // namespace quillon
