#include "installer/app/main/tfrm_main.h"

#include "installer/app/main/host_protocol.h"
#include "installer/app/pages/uploader_link.h"
#include "installer/app/window/browse_folder.h"
#include "installer/app/window/install_press.h"
#include "installer/app/window/install_start.h"
#include "installer/app/window/language_picker.h"
#include "installer/app/window/run_end.h"
#include "installer/app/window/run_texts.h"
#include "installer/app/window/window_texts_by_state.h"
#include "installer/package/install_run.h"
#include "installer/package/pe_reader.h"
#include "installer/package/publisher.h"
#include "installer/util/path.h"

namespace quillon {
namespace {

constexpr const char* kIncorrectData = "Incorrect data!";
constexpr const char* kErrorTitle = "Error!";
const std::vector<std::string> kGameProcesses = {"gta_sa.exe", "gta-sa.exe"};

// The mod name's colour frames the language picker.
constexpr ui::Color kPickerFrame = ui::FromDesignerColor(16185078);

}  // namespace

TfrmMain::TfrmMain(const Env& env, ui::WindowSystem& windows, ViewFactory make_view)
    : env_(env), windows_(windows), lock_(*env.processes) {
  ui::FormOptions options;
  options.caption = kProductName;
  options.client_size = {1095, 601};
  options.layered = true;
  form_ = windows_.CreateForm(options);
  hand_over_ = std::make_unique<offers::WindowHandOver>(windows_, *form_);
  view_ = make_view ? make_view(*form_) : nullptr;
  if (!view_) view_ = std::make_unique<HeadlessView>();
  published_form_ = std::make_unique<ui::PublishedForm>(*form_);
  skin_manager_ = std::make_unique<TWMSkinManager>();
  skin_manager_->AddComponent("frmMain", published_form_.get());
  skin_manager_->SetFileServices(env_.files, &windows_.Timers(),
                                 path::Directory(env_.system->ModulePath()));
  components_ = std::make_unique<PackageComponents>(env_);
  skin_manager_->Attach(components_->WMSkinData1);
  records_ = std::make_unique<TRegistryRecords>(manager());
  monitor_ = std::make_unique<RunMonitor>(state_, windows_, *form_);

  form_->OnAppMessage = [this](unsigned message, std::uintptr_t wparam, std::intptr_t) {
    return AppMessage(message, wparam);
  };
  form_->OnCloseQuery = [this] { return !state_.Busy; };
  form_->OnClose = [this] { windows_.Quit(exit_code_); };

  monitor_->OnBarPosition = [this](int position) { view_->SetProgress(position); };
  monitor_->OnLogView = [this](const std::string& text) { view_->SetLog(text); };
  monitor_->OnClearScreenshots = [this] { view_->ClearScreenshots(); };

  TWMActionManager& m = manager();
  m.OnProgress = [this](TObject*) { miActionManagerProgress(); };
  m.OnAction = [this](TObject*, const std::string& path, const std::string& data) {
    miActionManagerAction(path, data);
  };
  m.OnError = [this](TObject*) { miActionManagerError(); };
  m.OnFinish = [this](TObject*) { miActionManagerFinish(); };
  m.OnProcessMessages = [this] { windows_.ProcessMessages(); };
  records_->AttachTo(*components_);
  const auto set_account = m.OnSetAccount;
  m.OnSetAccount = [this, set_account](TObject* sender, std::string& path, std::string& data) {
    set_account(sender, path, data);
    state_.AccountNumber = records_->AccountNumber;
  };
  records_->SwitchLanguage = [this](const std::string& code) {
    return languages_.miLangManager.ChangeLanguage(code);
  };
  records_->PickLanguage = [this](bool) -> std::string {
    // A hosted start shows nothing, the picker included: the current language stays.
    if (params_.Hosted) return "";
    // Asked at creation, before the main window shows: a picker of its own, kept on top.
    TfrmLanguage first_start(windows_, languages_.miLangManager, kPickerFrame);
    first_start.Choose(form_->ScreenBounds());
    return languages_.miLangManager.DefaultLanguage();
  };
  languages_.miLangManager.OnLangChange = [this](const std::string&) { miLangManagerLangChange(); };
}

TfrmMain::~TfrmMain() {
  // A report of the offer kit that waits for this window is let go, so that the kit's thread
  // can end before the kit goes.
  hand_over_->Close();
  kit_.reset();
  offers_.reset();
  // The components report to this window while they exist: they go first.
  lock_.Release();
  manager().OnFinish = nullptr;
  manager().OnError = nullptr;
  manager().OnAction = nullptr;
  manager().OnProgress = nullptr;
}

bool TfrmMain::CheckResource() {
  FileSystem& files = *env_.files;
  std::unique_ptr<File> file;
  std::uint64_t size = 0;
  if (files.Open(manager().rFileName(), OpenMode::kRead, &file) != err::kSuccess ||
      file->Size(&size) != err::kSuccess) {
    return false;
  }
  PeLayout layout;
  return static_cast<bool>(ReadPeLayout(*file, size, &layout));
}

void TfrmMain::FormCreate(const std::vector<std::string>& arguments) {
  TWMActionManager& m = manager();
  // Known early only so that nothing is shown in hosted mode; it takes effect at step 16.
  params_.Hosted = ParseHostedCommandLine(arguments).Hosted;

  // 1-2. The running program carries the resource that locates its package.
  m.wFileName(env_.system->ModulePath());
  if (!CheckResource()) {
    windows_.ShowMessage(kIncorrectData, kErrorTitle, PromptIcon::kError, PromptButtons::kOk);
    Terminate(1);
    return;
  }
  // 3. Offers come from beside the running installer.
  kit_ = std::make_unique<offers::OfferKit>(*env_.files, *env_.shell, path::Directory(m.rFileName()));
  kit_->c32ApiInit(kPlacement);
  // 4.
  m.SetGameName(kGameName);
  // 6.
  languages_.miLangManager.ChangeLanguage("RU");
  ApplySettings(records_->LoadSettingToRegistry(kGameName));
  // 7.
  if (env_.processes->IsRunning(kGameProcesses)) {
    windows_.ShowMessage(Text(23), "", PromptIcon::kError, PromptButtons::kOk);
    Terminate(1);
    return;
  }
  // 8.
  view_->LockStrip();
  const bool loaded = m.LoadData().ok();
  view_->UnlockStrip();
  if (!loaded) {
    windows_.ShowMessage(kIncorrectData + std::string("\n") + m.PackageError(), kErrorTitle,
                         PromptIcon::kError, PromptButtons::kOk);
    Terminate(1);
    return;
  }
  state_.role = m.Installator ? WindowRole::kInstaller : WindowRole::kUninstaller;
  // A skin designer's files beside the program are watched and win over the package's skin.
  if (!params_.Hosted && SkinFilesBesideProgram()) {
    skin_manager_->SetLoadedFromFiles(true);
  }
  // 9.
  ApplySettings(records_->LoadSettingToRegistry(kGameName));
  // 10.
  form_->SetCaption(m.DescriptionStore().ReadString("MOD_DESCRIPTION", "MOD_NAME", ""));
  m.SetCompleted(false);
  // 11-15: the role's controls, the strip, the warning, the screenshot viewers and the
  // description's scroll bar.
  view_->ShowPackage(*components_, languages_.miLangManager);
  view_->CreateScreenshotWindows();

  // 16.
  params_ = ParseHostedCommandLine(arguments);
  if (params_.Hosted) {
    form_->SetCaption(params_.HostName + "_MOD");
    view_->SetPath(params_.Path);
    m.wGamePath(params_.Path);
    state_.AutoInstall = true;
    m.AutoInstall = true;
    m.SetSilent(true);
    state_.Hosted = true;
  }
  // 17.
  if (!params_.ModelName.empty()) {
    m.DescriptionStore().WriteString("MODEL_PARAM", "NAME", params_.ModelName);
    if (!params_.ModelPath.empty()) {
      m.DescriptionStore().WriteString("MODEL_PARAM", "PATH", params_.ModelPath);
    }
  }
  // 18.
  if (state_.Hosted) {
    host_window_ = windows_.FindTopWindow(kHostWindowClass, params_.HostName);
    if (host_window_ == nullptr) {
      form_->Close();
      Terminate(1);
      return;
    }
    SendToHost(kHostedReady);
  }
  // 19.
  LoadOffers();
  // 20.
  if (state_.role == WindowRole::kUninstaller) {
    if (TRegistryRecords::HoldsGame(*env_.files, path::WithTrailingSeparator(view_->Path()))) {
      view_->SetPathControlsVisible(false);
    } else {
      view_->SetPath(records_->AutoPath);
      m.wGamePath(records_->AutoPath);
      view_->SetPathControlsVisible(true);
      if (!state_.Hosted) {
        miLangManagerLangChange();
        windows_.ShowMessage(Text(48), Text(26), PromptIcon::kInformation, PromptButtons::kOk);
      }
    }
  }
  miLangManagerLangChange();
}

bool TfrmMain::SkinFilesBesideProgram() const {
  const std::string folder = path::Directory(env_.system->ModulePath());
  return env_.files->FileExists(path::Join(folder, "skin.png")) &&
         env_.files->FileExists(path::Join(folder, "skin.json"));
}

void TfrmMain::LoadOffers() {
  MainPages* pages = view_->OfferPages();
  if (pages == nullptr) return;
  offers_ = std::make_unique<offers::OfferFlow>(*kit_, *pages, *hand_over_);
  offers_->Load(state_);
  if (state_.OffersShown) miLangManagerLangChange();
}

void TfrmMain::ApplySettings(const LoadedSettings& settings) {
  state_.AutoInstall = settings.auto_install;
  view_->SetPath(settings.path_edit);
  miLangManagerLangChange();
}

WindowFacts TfrmMain::Facts() const {
  WindowFacts facts;
  facts.path_holds_game =
      TRegistryRecords::HoldsGame(*env_.files, path::WithTrailingSeparator(view_->Path()));
  facts.moderated = const_cast<TfrmMain*>(this)->manager().Published;
  return facts;
}

void TfrmMain::miLangManagerLangChange() {
  PassLanguageOn(languages_.miLangManager, manager());
  view_->ApplyTexts(ComposeWindowTexts(state_, Facts(), languages_.miLangManager));
  view_->ShowStage(state_);
  // After the page is known, so that the run's pages keep the log where the description was.
  view_->RefreshPanels(*components_, languages_.miLangManager);
}

// --- welcome page ---------------------------------------------------------------------------

void TfrmMain::btnTypeInstallClick() {
  if (state_.Busy || state_.Stage != 0) return;
  state_.AutoInstall = !state_.AutoInstall;
  manager().AutoInstall = state_.AutoInstall;
  view_->SetPath(state_.AutoInstall ? records_->AutoPath : records_->ManualPath);
  manager().wGamePath(view_->Path());
  view_->SetRemember(false);
  miLangManagerLangChange();
}

void TfrmMain::PathChanged() { manager().wGamePath(view_->Path()); }

void TfrmMain::btnOpenClick() {
  // The caption follows the selection while the dialog is open, then names the mod again.
  const std::string caption = form_->Caption();
  const std::string chosen = BrowseForGameFolder(
      windows_, *form_, *env_.files, languages_.miLangManager, state_.AutoInstall,
      manager().rGamePath(), [this](const std::string& folder) { form_->SetCaption(folder); });
  form_->SetCaption(caption);
  if (!chosen.empty()) view_->SetPath(chosen);
  manager().wGamePath(view_->Path());
}

void TfrmMain::imgLangClick() {
  if (!frmLanguage_) {
    frmLanguage_ = std::make_unique<TfrmLanguage>(windows_, languages_.miLangManager, kPickerFrame,
                                                  form_.get());
  }
  frmLanguage_->Choose(form_->ScreenBounds());
  records_->SaveLang(languages_.miLangManager.DefaultLanguage());
}

// --- the run --------------------------------------------------------------------------------

void TfrmMain::btnInstallClick() {
  if (state_.Busy) return;
  const int stage_before = state_.Stage;
  manager().wGamePath(view_->Path());
  switch (PressInstall(state_, manager().rGamePath(), *env_.files, manager(), windows_,
                       languages_.miLangManager)) {
    case PressOutcome::kRefused:
      return;
    case PressOutcome::kTerminate:
      Terminate(1);
      return;
    case PressOutcome::kShowOffers:
      view_->HideModelBlock();
      state_.Stage = 1;
      miLangManagerLangChange();
      return;
    case PressOutcome::kStartInstall:
      if (stage_before == 0) view_->HideModelBlock();
      StartInstall();
      return;
    case PressOutcome::kShowFinishPage:
      ShowFinishPage();
      return;
    case PressOutcome::kFinishAndClose:
      Finished();
      return;
  }
}

void TfrmMain::SetCreatingBacup() {
  manager().SetCreatingUninstaller(!env_.files->FileExists(manager().UninstallerPath()));
}

void TfrmMain::StartInstall() {
  TWMActionManager& m = manager();
  // 1-3: the lock, the game not running; a refusal leaves the page as it is.
  if (!BeginInstall(state_, m.rGamePath(), lock_, *env_.processes, windows_,
                    languages_.miLangManager)) {
    return;
  }
  // 4.
  if (!state_.AutoInstall && !state_.Done) {
    const std::string folder = records_->ResolveManualFolder(view_->Path());
    view_->SetPath(folder);
    m.wGamePath(folder);
  }
  // 5.
  if (state_.Done) return;
  // 6-8. The offer rows are read before the run; the run claims the game folder, places the
  // uninstaller and runs. Its record step waits for the host's end or the completion.
  m.AutoInstall = state_.AutoInstall;
  if (offers_ && state_.role == WindowRole::kInstaller && !m.Failed()) offers_->CollectChoices(state_);
  // 9-10.
  state_.Busy = true;
  miLangManagerLangChange();
  RunRecords records;
  if (state_.role == WindowRole::kInstaller) records.claim = [this] { records_->ClaimGameFolder(); };
  records.record = [this] { RecordRun(); };
  records.recorded_at_front_end_end = true;
  run_ = std::make_unique<InstallRun>(m, std::move(records));
  // What went wrong is already in the log and the error boxes; the finish shows the rest.
  (void)run_->Run();
}

void TfrmMain::RecordRun() {
  if (state_.role == WindowRole::kUninstaller) {
    records_->RemoveModRecord();
    records_->RemoveShortcut();
    return;
  }
  records_->SaveModInfo();
  if (state_.Hosted) return;  // the host's installs get no Start-menu shortcut
  records_->CreateShorcutToProgramms();
  state_.AccountNumber = records_->AccountNumber;
}

void TfrmMain::miActionManagerProgress() {
  monitor_->Progress(manager().Progress, manager().ProgressTotal());
}

void TfrmMain::miActionManagerAction(const std::string& path, const std::string& data) {
  monitor_->Action(path, data);
}

void TfrmMain::miActionManagerError() { monitor_->Error(); }

void TfrmMain::miActionManagerFinish() {
  TWMActionManager& m = manager();
  state_.Failed = m.Failed();
  const RunEndPlan plan = PlanRunEnd(state_);
  m.SetCompleted(plan.set_completed);
  if (plan.terminate) {
    if (plan.record) run_->Record();
    SendToHost(plan.host_code);
    Terminate(state_.Failed ? 1 : 0);
    return;
  }
  if (plan.log_line_text != 0) monitor_->AppendLog(Text(plan.log_line_text));
  // With offers chosen, completion follows the kit's last report.
  if (plan.start_offers && offers_ && offers_->StartInstall(state_, [this] { Complete(); })) return;
  Complete();
}

void TfrmMain::Complete() {
  view_->SetProgress(100);
  const CompletionPlan plan = CompleteRun(state_);
  if (plan.show_finish_page) ShowFinishPage();
  if (plan.record) run_->Record();
  if (plan.notify_companion) {
    if (void* companion = windows_.FindTopWindow(kCompanionWindowClass, std::nullopt)) {
      windows_.SendWindowMessage(companion, kHostMessage, kCompanionRunEnded, 0);
    }
  }
  form_->BringToFront();
  miLangManagerLangChange();
}

void TfrmMain::ShowFinishPage() {
  env_.system->Sleep(500);
  EnterFinishPage(state_, lock_);
  view_->SetInfoLowered(!state_.Failed);
  view_->EnableLogMenu(Text(45));
  miLangManagerLangChange();
}

void TfrmMain::CopyLogToClipboard() { monitor_->CopyLog(); }

void TfrmMain::OpenUrl(const std::string& url) { env_.shell->OpenUrl(url); }

void TfrmMain::lblUploaderTextClick() {
  const std::string name =
      manager().DescriptionStore().ReadString("UPLOADER_DESCRIPTION", "UPLOADER_NAME", "");
  if (name.empty()) return;
  OpenUrl(UploaderLink(publisher::kSiteAddress, languages_.miLangManager.DefaultLanguage(), name));
}

// --- leaving --------------------------------------------------------------------------------

void TfrmMain::btnExitClick() {
  switch (PressExit(state_)) {
    case ExitOutcome::kIgnored:
      return;
    case ExitOutcome::kClose:
      view_->HideScreenshotWindows();
      form_->Close();
      return;
    case ExitOutcome::kFinishAndClose:
      view_->HideScreenshotWindows();
      Finished();
      return;
  }
}

void TfrmMain::Finished() {
  if (view_->Remember()) records_->SaveSettingToRegistry(kGameName);
  records_->SavePath(kGameName, view_->Path());
  form_->Close();
}

// --- the host -------------------------------------------------------------------------------

bool TfrmMain::AppMessage(unsigned message, std::uintptr_t wparam) {
  if (message == offers::kOfferProgressMessage) {
    hand_over_->Deliver();
    return true;
  }
  if (message != kHostMessage || wparam != static_cast<std::uintptr_t>(kHostedStart)) return false;
  btnInstallClick();
  return true;
}

void TfrmMain::SendToHost(int code) {
  if (host_window_ != nullptr) {
    windows_.SendWindowMessage(host_window_, kHostMessage, static_cast<std::uintptr_t>(code), 0);
  }
}

void TfrmMain::Terminate(int code) {
  terminated_ = true;
  exit_code_ = code;
  windows_.Quit(code);
}

}  // namespace quillon
