// A sample page of the main window on Windows, for the Wine check that compares it with the
// native drawing:  quillon-pages.exe <welcome|progress|finish|failed> [--status <file>]
// With --status it writes "ready x y w h" (the window on the screen) once it is shown.
#include <string>

#include "installer/app/pages/testing/sample_pages.h"
#include "installer/platform/win32/wide.h"
#include "installer/ui/testing/capture_check.h"
#include "installer/ui/win32/win32_window_system.h"

#include <shellapi.h>

using namespace quillon;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  LPWSTR* wargv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::string page = "welcome", status_path;
  for (int i = 1; i < argc; ++i) {
    std::wstring a = wargv[i];
    if (a == L"--status" && i + 1 < argc) status_path = win32::Narrow(wargv[++i]);
    else page = win32::Narrow(wargv[i]);
  }
  LocalFree(wargv);

  ui::win32::Win32WindowSystem system;
  skin::DefaultSkin skin;
  Status s = skin::DefaultSkin::Load(&skin);
  if (!s) {
    system.ShowMessage(s.message(), "Quillon", PromptIcon::kError, PromptButtons::kOk);
    return 1;
  }
  ui::FormOptions options;
  options.caption = "Quillon";
  options.client_size = MainPages::kClientSize;
  std::unique_ptr<ui::Form> form = system.CreateForm(options);
  MainPages pages(system, *form, skin);
  if (!testing::ShowSamplePage(pages, page)) return 2;
  pages.events.OnExit = [&form] { form->Close(); };
  form->OnClose = [&system] { system.Quit(0); };

  // Ready once the caption animations have run.
  return ui::testing::ShowForCapture(system, *form, 1500, [] { return true; }, status_path);
}
