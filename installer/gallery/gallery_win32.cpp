// The gallery window on Windows: every skinned control in each state, with the default skin
// from the program's resources. With "--status <file>" it writes "ready x y w h" (the window on
// the screen) once it is fully shown; "--still" leaves out animations.
#include <cstdio>
#include <string>

#include "installer/gallery/gallery.h"
#include "installer/platform/win32/wide.h"
#include "installer/ui/alpha_show.h"
#include "installer/ui/testing/capture_check.h"
#include "installer/ui/win32/win32_window_system.h"

#include <shellapi.h>

using namespace quillon;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  int argc = 0;
  LPWSTR* wargv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::string status_path;
  bool still = false;
  for (int i = 1; i < argc; ++i) {
    std::wstring a = wargv[i];
    if (a == L"--status" && i + 1 < argc) status_path = win32::Narrow(wargv[++i]);
    if (a == L"--still") still = true;
  }
  LocalFree(wargv);

  ui::win32::Win32WindowSystem system;
  skin::DefaultSkin skin;
  Status s = skin::DefaultSkin::Load(&skin);
  if (!s) {
    system.ShowMessage(s.message(), "Quillon gallery", PromptIcon::kError, PromptButtons::kOk);
    return 1;
  }
  ui::FormOptions options;
  options.caption = "Quillon gallery";
  options.client_size = gallery::Gallery::kSize;
  options.layered = true;
  std::unique_ptr<ui::Form> form = system.CreateForm(options);
  gallery::Gallery g;
  g.Build(form->GetSurface(), skin, still);

  ui::Edit* edit = form->CreateEdit();
  edit->SetBounds(g.edit_area);
  ui::Font font;
  font.size = 13;
  font.color = ui::Rgb(234, 238, 244);
  edit->SetFont(font);
  edit->SetBackground(skin.Get("path_edit_inner"));
  edit->SetText("C:\\Games\\GTA San Andreas\\");
  edit->OnClick = [edit] { edit->HideCaret(); };

  g.close->OnClick = [&form](ui::Control&) { form->Close(); };
  form->OnClose = [&system] { system.Quit(0); };
  form->OnKeyDown = [&form](int key) {
    if (key != VK_ESCAPE) return false;
    form->Close();
    return true;
  };

  ui::TmiAlphaShow fade(form.get(), &system.Timers());
  fade.SetAlphaSpeed(20);
  return ui::testing::ShowForCapture(system, *form, 50, [&fade] { return !fade.Fading(); },
                                     status_path);
}
