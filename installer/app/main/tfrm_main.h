#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "installer/app/lang/window_languages.h"
#include "installer/app/package_components.h"
#include "installer/app/registry_records.h"
#include "installer/app/skin_manager/skin_manager.h"
#include "installer/app/main/main_view.h"
#include "installer/app/offers/hand_over.h"
#include "installer/app/offers/offer_flow.h"
#include "installer/app/offers/offer_kit.h"
#include "installer/app/window/hosted_command_line.h"
#include "installer/app/window/install_lock.h"
#include "installer/app/window/run_monitor.h"
#include "installer/app/window/run_state.h"
#include "installer/package/install_run.h"
#include "installer/platform/env.h"
#include "installer/ui/published_form.h"
#include "installer/ui/window_system.h"

namespace quillon {

class TfrmLanguage;

// The installer's main window, both roles: it owns the package's components, reads the
// package and the settings when it is created, and carries a run from the install button (or
// the host's start message) to the finish page. What it shows goes through a MainView, so the
// whole flow runs on fakes as on the real window system.
class TfrmMain {
 public:
  static constexpr const char* kGameName = "GTA San Andreas";
  static constexpr const char* kProductName = "Quillon";

  // Makes the view on the main form (the real program builds the pages there; hosted runs and
  // tests may show nothing).
  using ViewFactory = std::function<std::unique_ptr<MainView>(ui::Form& form)>;

  TfrmMain(const Env& env, ui::WindowSystem& windows, ViewFactory make_view);
  ~TfrmMain();
  TfrmMain(const TfrmMain&) = delete;
  TfrmMain& operator=(const TfrmMain&) = delete;

  // Tells the partner offer kit which installer asks (short decimal text).
  static constexpr const char16_t* kPlacement = u"330";

  // Creation: every step in order. `arguments` is the command line without the program's own
  // name. Afterwards Terminated() tells whether the program ends instead of running.
  void FormCreate(const std::vector<std::string>& arguments);
  bool Terminated() const { return terminated_; }
  int ExitCode() const { return exit_code_; }

  // --- what the user (or the host) does -------------------------------------------------------
  void btnInstallClick();
  void btnExitClick();
  void btnTypeInstallClick();
  void btnOpenClick();
  void imgLangClick();
  void PathChanged();
  void CopyLogToClipboard();
  void OpenUrl(const std::string& url);
  // The uploader's name: opens the uploader's profile page on the publisher's site.
  void lblUploaderTextClick();
  // A message of the application's range arrived at the main form; true when it was ours.
  bool AppMessage(unsigned message, std::uintptr_t wparam);

  // --- what it stands on ----------------------------------------------------------------------
  ui::Form& form() { return *form_; }
  MainView& view() { return *view_; }
  PackageComponents& components() { return *components_; }
  TWMSkinManager& skin_manager() { return *skin_manager_; }
  TWMActionManager& manager() { return components_->manager(); }
  TmiLangManager& languages() { return languages_.miLangManager; }
  TRegistryRecords& records() { return *records_; }
  const WindowRunState& state() const { return state_; }
  const TMParams& params() const { return params_; }
  void* HostWindow() const { return host_window_; }
  const RunMonitor& monitor() const { return *monitor_; }
  // The partner offer kit, greeted at creation once the program's resource was found.
  const offers::OfferKit* offer_kit() const { return kit_.get(); }

  // Finished: the settings and the path are saved, the window closes.
  void Finished();
  void SetCreatingBacup();

 private:
  bool CheckResource();
  bool SkinFilesBesideProgram() const;
  void ApplySettings(const LoadedSettings& settings);
  void miLangManagerLangChange();
  WindowFacts Facts() const;
  void StartInstall();
  // The run's record step: the mod's records and shortcut written, or taken away by the
  // uninstaller.
  void RecordRun();
  void miActionManagerProgress();
  void miActionManagerAction(const std::string& path, const std::string& data);
  void miActionManagerError();
  void miActionManagerFinish();
  void Complete();
  void LoadOffers();
  void ShowFinishPage();
  void SendToHost(int code);
  void Terminate(int code);
  std::string Text(int number) const { return languages_.miLangManager.rLng(number - 1); }

  Env env_;
  ui::WindowSystem& windows_;
  std::unique_ptr<ui::Form> form_;
  std::unique_ptr<MainView> view_;
  // What a skin names "frmMain"; it outlives the components that apply skins to it.
  std::unique_ptr<ui::PublishedForm> published_form_;
  // Applies the package's skin block, or a skin designer's files, to the window.
  std::unique_ptr<TWMSkinManager> skin_manager_;
  WindowLanguages languages_;
  std::unique_ptr<PackageComponents> components_;
  std::unique_ptr<TRegistryRecords> records_;
  // The run under way or ended; its record step comes at the run's end in the window.
  std::unique_ptr<InstallRun> run_;
  std::unique_ptr<RunMonitor> monitor_;
  std::unique_ptr<TfrmLanguage> frmLanguage_;
  InstallLock lock_;
  // The kit reports from its own thread; the hand-over brings each report to the window's. The
  // kit goes first (its thread is joined), the hand-over last.
  std::unique_ptr<offers::WindowHandOver> hand_over_;
  std::unique_ptr<offers::OfferFlow> offers_;
  std::unique_ptr<offers::OfferKit> kit_;
  WindowRunState state_;
  TMParams params_;
  void* host_window_ = nullptr;
  bool terminated_ = false;
  int exit_code_ = 0;
};

}  // namespace quillon
