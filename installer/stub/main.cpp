// Quillon.exe: the installer program. A package appended to it makes a mod installer (or,
// written by an install, its uninstaller); without one it ends at once.
#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "installer/app/main/pages_view.h"
#include "installer/app/main/tfrm_main.h"
#include "installer/platform/env.h"
#include "installer/platform/win32/wide.h"
#include "installer/skin/default_skin.h"
#include "installer/ui/alpha_show.h"
#include "installer/ui/win32/win32_window_system.h"

using namespace quillon;

namespace {

// The u32 at the start of resource "FILE": where the package starts, 0 in the bare stub. -1
// when the resource is missing (the main window then says the data is wrong).
std::int64_t PackageOffset(HINSTANCE instance) {
  HRSRC resource = FindResourceW(instance, L"FILE", MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (resource == nullptr || SizeofResource(instance, resource) < 4) return -1;
  HGLOBAL loaded = LoadResource(instance, resource);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return -1;
  std::uint32_t offset = 0;
  std::memcpy(&offset, bytes, sizeof offset);
  return offset;
}

std::vector<std::string> Arguments() {
  int argc = 0;
  LPWSTR* wargv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(win32::Narrow(wargv[i]));
  LocalFree(wargv);
  return arguments;
}

int Run(ui::win32::Win32WindowSystem& windows) {
  skin::DefaultSkin skin;
  if (Status s = skin::DefaultSkin::Load(&skin); !s) {
    windows.ShowMessage(s.message(), "Error!", PromptIcon::kError, PromptButtons::kOk);
    return 1;
  }
  PagesView* pages = nullptr;
  TfrmMain frmMain(DefaultEnv(), windows, [&](ui::Form& form) {
    auto view = std::make_unique<PagesView>(windows, form, skin);
    pages = view.get();
    return view;
  });
  pages->Connect(frmMain);
  ui::TmiAlphaShow miAlphaShow(&frmMain.form(), &windows.Timers());
  miAlphaShow.SetAlphaSpeed(20);

  frmMain.FormCreate(Arguments());
  if (frmMain.Terminated()) return frmMain.ExitCode();
  // A hosted installer is never shown: the host's messages drive it.
  if (!frmMain.state().Hosted) frmMain.form().Show();
  const int code = windows.Run();
  return frmMain.Terminated() ? frmMain.ExitCode() : code;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  if (PackageOffset(instance) == 0) return 0;
  ui::win32::Win32WindowSystem windows;
  try {
    return Run(windows);
  } catch (const std::exception& e) {
    windows.ShowMessage(e.what(), "Quillon", PromptIcon::kError, PromptButtons::kOk);
  } catch (...) {
    windows.ShowMessage("Unexpected error", "Quillon", PromptIcon::kError, PromptButtons::kOk);
  }
  return 1;
}
