#include "tools/quillon/preview_command.h"

#include <memory>

#include "installer/app/lang/window_languages.h"
#include "installer/app/package_components.h"
#include "installer/app/skin_manager/skin_manager.h"
#include "installer/app/pages/main_pages.h"
#include "installer/app/pages/package_panels.h"
#include "installer/app/pages/page_render.h"
#include "installer/app/picker/model_pages.h"
#include "installer/app/picker/rpm_window.h"
#include "installer/app/window/run_texts.h"
#include "installer/package/package_inspector.h"
#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/native/truetype_text.h"
#include "installer/ui/published_form.h"
#include "installer/util/path.h"
#include "installer/util/text.h"
#include "tools/quillon/preview_run.h"

namespace quillon::cli {
namespace {

// "150" or "150%": Windows offers its scalings in steps of 25 from 100 %.
bool ParseScalePercent(std::string text, int* percent) {
  if (!text.empty() && text.back() == '%') text.pop_back();
  if (text.empty() || text.size() > 3) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 100 || value > 300) return false;
  *percent = value;
  return true;
}

}  // namespace

bool ParsePreviewArgs(const std::vector<std::string>& args, PreviewOptions* options,
                      std::string* error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string* to) {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      *to = args[++i];
      return true;
    };
    if (a == "--lang") {
      if (!value(&options->language)) return false;
      options->language = UpperCase(options->language);
      if (options->language != "EN" && options->language != "RU" && options->language != "DE") {
        *error = "--lang is one of EN, RU, DE";
        return false;
      }
    } else if (a == "--page") {
      if (!value(&options->page)) return false;
      if (options->page != "welcome" && options->page != "progress" && options->page != "finish" &&
          options->page != "failed") {
        *error = "--page is one of welcome, progress, finish, failed";
        return false;
      }
    } else if (a == "--scale") {
      std::string percent;
      if (!value(&percent)) return false;
      if (!ParseScalePercent(percent, &options->scale_percent)) {
        *error = "--scale is a percentage from 100 to 300 (150 for 150 %)";
        return false;
      }
    } else if (a == "--out") {
      if (!value(&options->out)) return false;
    } else if (!a.empty() && a[0] == '-') {
      *error = "unknown option " + a;
      return false;
    } else if (options->installer.empty()) {
      options->installer = a;
    } else {
      *error = "one installer at a time";
      return false;
    }
  }
  if (options->installer.empty()) *error = "which installer?";
  else if (options->out.empty()) *error = "--out <page.png> is needed";
  return error->empty();
}

int RunPreview(const Env& env, const PreviewOptions& options, std::ostream& out, std::ostream& err) {
  std::unique_ptr<ui::TrueTypeText> text;
  Status s = ui::TrueTypeText::Open(ui::TrueTypeText::DefaultFolder(), &text);
  skin::DefaultSkin skin;
  if (s) s = skin::DefaultSkin::Load(&skin);
  if (!s) {
    err << "quillon: " << s.message() << "\n";
    return 1;
  }
  if (!env.files->FileExists(options.installer)) {
    err << "quillon: " << options.installer << ": no such file\n";
    return 3;
  }
  // A modder previews to check the package: a damaged one is refused as inspect refuses it.
  {
    std::unique_ptr<File> file;
    if (ErrorCode e = env.files->Open(options.installer, OpenMode::kRead, &file);
        e != err::kSuccess) {
      err << "quillon: " << options.installer << ": cannot open: " << DescribeError(e) << "\n";
      return 3;
    }
    PackageSummary summary;
    if (Status checked = InspectPackage(*file, &summary); !checked) {
      err << "quillon: " << options.installer << ": " << checked.message() << "\n";
      return 3;
    }
  }

  // An in-memory window system: the pages are drawn without a display.
  ui::fake::FakeWindowSystem windows(text.get());
  PackageComponents components(env);
  TWMActionManager& m = components.manager();
  m.SetSilent(true);
  m.wCurrentLanguage(options.language);
  m.wFileName(options.installer);
  std::unique_ptr<ui::Form> form = windows.CreateForm({});
  // 96 DPI is 100 %; every control keeps its 96-DPI layout and is drawn at the scale.
  form->GetSurface().SetScale(ui::DpiScale::Of(96 * options.scale_percent / 100));
  MainPages pages(windows, *form, skin);
  // The package's skin dresses the window as it does in the installer.
  ui::PublishedForm published_form(*form);
  TWMSkinManager skin_manager;
  skin_manager.AddComponent("frmMain", &published_form);
  skin_manager.Attach(components.WMSkinData1);
  FeedScreenshotsTo(components, pages);
  pages.LockStrip();
  const bool loaded = m.LoadData().ok();
  pages.UnlockStrip();
  if (!loaded) {
    err << "quillon: " << options.installer << ": " << m.PackageError() << "\n";
    return 3;
  }
  pages.FitStrip();
  form->SetCaption(m.DescriptionStore().ReadString("MOD_DESCRIPTION", "MOD_NAME", ""));

  WindowLanguages languages;
  languages.miLangManager.ChangeLanguage(options.language);
  WindowRunState state;
  state.role = m.Installator ? WindowRole::kInstaller : WindowRole::kUninstaller;
  WindowFacts facts;
  facts.moderated = m.Published;
  const std::string folder = m.DescriptionStore().ReadString(
      "MOD_DESCRIPTION", state.role == WindowRole::kInstaller ? "DEFAULT_PATH" : "UNINSTALL_PATH", "");
  pages.SetPath(folder.empty() ? folder : path::WithTrailingSeparator(folder));
  if (state.role == WindowRole::kUninstaller && !folder.empty()) {
    // The uninstaller that finds the game in its folder asks only for the button.
    const std::string base = path::WithTrailingSeparator(folder);
    facts.path_holds_game =
        env.files->FileExists(base + "gta_sa.exe") || env.files->FileExists(base + "gta-sa.exe");
    pages.SetPathControlsVisible(!facts.path_holds_game);
  }
  pages.ShowPanels(PanelsFromPackage(components, options.language));
  // The model picker's pages, as the window fills them: the welcome page shows the chosen
  // model's picture as the picker prepares it.
  TfrmRPM picker(windows, form.get(), skin);
  FillModelPages(picker.ModelPages(), components.lblReplaseModel, LowerCase(options.language));
  pages.ShowModelBlock(ModelBlockFromPackage(components.lblReplaseModel, &picker.ModelPages()));

  if (options.page != "welcome") {
    // The run's pages show the log of a run of the package on a machine in memory; the
    // failure page that of a run that failed half-way.
    const PreviewRun run = RunForPreview(env, options.installer, options.language, pages.Path(),
                                         options.page == "failed");
    pages.HideModelBlock();
    state.Stage = 2;
    state.Busy = true;
    std::vector<std::string> log = run.log;
    int progress = 100;
    if (options.page == "progress") {
      log.resize(run.half_log_lines);
      progress = 50;
    } else {
      state.Stage = 3;
      state.Busy = false;
      state.Done = true;
      state.Failed = options.page == "failed";
      if (state.Failed) {
        pages.ClearScreenshots();
      } else {
        log.push_back(languages.miLangManager.rLng(state.role == WindowRole::kInstaller ? 42 : 43));
        pages.SetInfoLowered(true);
      }
      pages.EnableLogMenu(languages.miLangManager.rLng(44));
    }
    pages.ShowStage(state);
    pages.SetLog(LogViewText(log));
    pages.SetProgress(progress);
  }
  pages.ApplyTexts(ComposeWindowTexts(state, facts, languages.miLangManager));
  pages.ShowStage(state);
  windows.timers().Advance(10000);  // animations end

  std::vector<std::uint8_t> png = ui::EncodePng(RenderPages(pages));
  std::unique_ptr<File> file;
  ErrorCode e = env.files->Open(options.out, OpenMode::kCreate, &file);
  if (e == err::kSuccess) e = file->Write(png.data(), png.size());
  if (png.empty() || e != err::kSuccess) {
    err << "quillon: cannot write " << options.out << "\n";
    return 1;
  }
  const ui::Size drawn = pages.surface().Scale().ToScreen(pages.surface().ClientSize());
  out << options.out << ": " << options.page << " page, " << options.language << ", " << drawn.width
      << " x " << drawn.height;
  if (options.scale_percent != 100) out << " at " << options.scale_percent << " %";
  out << "\n";
  return 0;
}

}  // namespace quillon::cli
