#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cctype>
#include <functional>
#include <thread>

#include "installer/controls/check_box.h"
#include "installer/ui/dpi_scale.h"
#include "installer/ui/edit_stop.h"
#include "installer/ui/win32/win32_edit.h"
#include "installer/ui/win32/win32_window_system.h"

namespace quillon::ui::win32 {
namespace {

bool EqualsFolder(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}

// Runs messages until `done` or about two seconds have passed.
template <class Done>
bool PumpUntil(Win32WindowSystem& system, Done done) {
  for (int i = 0; i < 200 && !done(); ++i) {
    system.ProcessMessages();
    Sleep(10);
  }
  return done();
}

class Win32Window : public ::testing::Test {
 protected:
  Win32WindowSystem system;
};

TEST_F(Win32Window, FormIsABorderlessCentredWindowOfTheClientSize) {
  FormOptions o;
  o.caption = "Установка ✓";
  o.client_size = {300, 200};
  o.layered = true;
  auto form = system.CreateForm(o);
  HWND hwnd = static_cast<HWND>(form->NativeHandle());
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(form->Caption(), "Установка ✓");
  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
  EXPECT_NE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  Rect r = form->ScreenBounds();
  EXPECT_NEAR(r.left + r.Width() / 2, (work.left + work.right) / 2, 1);
  EXPECT_NEAR(r.top + r.Height() / 2, (work.top + work.bottom) / 2, 1);

  form->SetAlpha(120);
  BYTE alpha = 0;
  DWORD flags = 0;
  if (GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &flags)) {
    EXPECT_EQ(alpha, 120);
  }
  int shown = 0;
  form->OnShow = [&] { ++shown; };
  form->Show();
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(shown, 1);
  form->MoveTo({10, 20});
  EXPECT_EQ(form->ScreenBounds().left, 10);
  form->SetClientSize({320, 210});
  EXPECT_EQ(form->ScreenBounds(), (Rect{10, 20, 330, 230}));
  EXPECT_EQ(form->GetSurface().ClientSize(), (Size{320, 210}));
}

TEST_F(Win32Window, ColourKeyCutsTheShape) {
  FormOptions o;
  o.layered = true;
  o.color_key = Rgb(255, 0, 255);
  auto form = system.CreateForm(o);
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  if (GetLayeredWindowAttributes(static_cast<HWND>(form->NativeHandle()), &key, &alpha, &flags)) {
    EXPECT_NE(flags & LWA_COLORKEY, 0u);
    EXPECT_EQ(key, RGB(255, 0, 255));
    EXPECT_EQ(alpha, 255);
  }
}

TEST_F(Win32Window, CloseAsksFirst) {
  auto form = system.CreateForm({});
  form->Show();
  bool allow = false;
  int closed = 0;
  form->OnCloseQuery = [&] { return allow; };
  form->OnClose = [&] { ++closed; };
  SendMessageW(static_cast<HWND>(form->NativeHandle()), WM_CLOSE, 0, 0);
  EXPECT_TRUE(form->Visible());
  allow = true;
  SendMessageW(static_cast<HWND>(form->NativeHandle()), WM_CLOSE, 0, 0);
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(closed, 1);
}

TEST_F(Win32Window, MouseMessagesReachTheControls) {
  FormOptions o;
  o.client_size = {200, 100};
  auto form = system.CreateForm(o);
  auto* box = form->GetSurface().Add<controls::WTSPCheckBox>();
  box->SetBounds(10, 10, 20, 20);
  int clicks = 0, doubles = 0;
  box->OnClick = [&](Control&) { ++clicks; };
  box->OnDblClick = [&](Control&) { ++doubles; };
  form->Show();
  HWND hwnd = static_cast<HWND>(form->NativeHandle());
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(15, 15));
  EXPECT_TRUE(box->Mouse());
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 15));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(16, 15));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(box->Checked());
  SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(15, 15));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(15, 15));
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(clicks, 1);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 15));
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 80));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(150, 80));
  EXPECT_EQ(clicks, 1);  // released elsewhere
  SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(box->Mouse());
}

// Moved to a 144-DPI monitor, the window takes the suggested place at 1.5 times its logical
// size; a press at screen (150,150) of the client reaches the control at logical (100,100), and
// an edit keeps its logical bounds while its window is scaled.
TEST_F(Win32Window, DpiChangeScalesTheWindowAndItsInput) {
  FormOptions o;
  o.client_size = {200, 120};
  auto form = system.CreateForm(o);
  auto* box = form->GetSurface().Add<controls::WTSPCheckBox>();
  box->SetBounds(100, 100, 20, 10);
  Edit* edit = form->CreateEdit();
  edit->SetBounds({10, 20, 110, 40});
  form->Show();
  HWND hwnd = static_cast<HWND>(form->NativeHandle());
  RECT suggested{40, 50, 340, 230};
  SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(form->Scale(), DpiScale::Of(144));
  EXPECT_EQ(form->ScreenBounds(), (Rect{40, 50, 340, 230}));
  EXPECT_EQ(form->GetSurface().ClientSize(), (Size{200, 120}));
  EXPECT_EQ(form->ClientToScreen({100, 100}), (Point{190, 200}));
  RECT edit_rect;
  GetWindowRect(static_cast<Win32Edit*>(edit)->handle(), &edit_rect);
  EXPECT_EQ(edit_rect.left - 40, 15);
  EXPECT_EQ(edit_rect.right - edit_rect.left, 150);
  EXPECT_EQ(edit->Bounds(), (Rect{10, 20, 110, 40}));

  int clicks = 0;
  box->OnClick = [&](Control&) { ++clicks; };
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(149, 149));
  EXPECT_FALSE(box->Mouse());
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(150, 150));
  EXPECT_TRUE(box->Mouse());
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 150));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(179, 164));
  EXPECT_EQ(clicks, 1);

  form->SetClientSize({100, 60});
  EXPECT_EQ(form->ScreenBounds(), (Rect{40, 50, 190, 140}));
}

TEST_F(Win32Window, PaintingShowsTheSurface) {
  FormOptions o;
  o.client_size = {60, 40};
  auto form = system.CreateForm(o);
  form->GetSurface().SetColor(Rgb(10, 200, 30));
  form->Show();
  HWND hwnd = static_cast<HWND>(form->NativeHandle());
  UpdateWindow(hwnd);
  // The window's own picture, as WM_PRINTCLIENT-free as possible: copy from its DC.
  HDC dc = GetDC(hwnd);
  COLORREF c = GetPixel(dc, 30, 20);
  ReleaseDC(hwnd, dc);
  if (c != CLR_INVALID) {
    EXPECT_EQ(GetRValue(c), 10);
    EXPECT_EQ(GetGValue(c), 200);
    EXPECT_EQ(GetBValue(c), 30);
  }
}

// A message posted from another thread is handled by the form on the thread that runs its
// messages; a window that is gone takes none.
TEST_F(Win32Window, PostedMessagesAreHandledOnTheFormsThread) {
  auto form = system.CreateForm({});
  std::vector<std::uintptr_t> handled;
  DWORD handled_on = 0;
  form->OnAppMessage = [&](unsigned message, std::uintptr_t wparam, std::intptr_t) {
    if (message != WM_USER + 102) return false;
    handled.push_back(wparam);
    handled_on = GetCurrentThreadId();
    return true;
  };
  bool posted = true;
  std::thread poster([&] {
    for (std::uintptr_t i = 1; i <= 3; ++i) posted = system.PostWindowMessage(form->NativeHandle(), WM_USER + 102, i, 0) && posted;
  });
  poster.join();
  EXPECT_TRUE(posted);
  EXPECT_TRUE(PumpUntil(system, [&] { return handled.size() == 3; }));
  EXPECT_EQ(handled, (std::vector<std::uintptr_t>{1, 2, 3}));
  EXPECT_EQ(handled_on, GetCurrentThreadId());
  void* gone = form->NativeHandle();
  form.reset();
  EXPECT_FALSE(system.PostWindowMessage(gone, WM_USER + 102, 4, 0));
}

TEST_F(Win32Window, TimersTickUntilStopped) {
  Timer timer(&system.Timers());
  timer.SetInterval(15);
  int ticks = 0;
  timer.OnTimer = [&] {
    if (++ticks == 3) timer.SetEnabled(false);
  };
  timer.SetEnabled(true);
  EXPECT_TRUE(PumpUntil(system, [&] { return ticks >= 3; }));
  for (int i = 0; i < 10; ++i) {
    system.ProcessMessages();
    Sleep(15);
  }
  EXPECT_EQ(ticks, 3);
}

TEST_F(Win32Window, EditKeepsUnicodeTextAndPaintsOverItsPattern) {
  auto form = system.CreateForm({});
  Edit* edit = form->CreateEdit();
  int changes = 0;
  edit->OnChange = [&] { ++changes; };
  edit->SetBounds({5, 5, 200, 25});
  edit->SetText("C:\\Игры\\GTA San Andreas\\");
  EXPECT_EQ(edit->Text(), "C:\\Игры\\GTA San Andreas\\");
  EXPECT_GE(changes, 1);
  edit->SetBackground(Bitmap(8, 8, Rgb(1, 2, 3)));
  auto* native = static_cast<Win32Edit*>(edit);
  HDC dc = GetDC(native->handle());
  LRESULT brush = SendMessageW(static_cast<HWND>(form->NativeHandle()), WM_CTLCOLOREDIT,
                               reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(native->handle()));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), native->Brush());
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  ReleaseDC(native->handle(), dc);
  EXPECT_EQ(edit->Bounds(), (Rect{5, 5, 200, 25}));
}

// Holds Shift down for the thread's key state, as the form reads it.
void HoldShift(bool down) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_SHIFT] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

// A box, the edit's place and another box in the Tab order: Tab from the box puts the keyboard
// into the edit (typing goes there), Tab and Shift+Tab in the edit go on to the next and the
// previous control, a click into the edit takes its place, and a hidden edit gives the keyboard
// back.
TEST_F(Win32Window, TabMovesTheKeyboardIntoTheEditAndOnOutOfIt) {
  FormOptions o;
  o.client_size = {300, 60};
  auto form = system.CreateForm(o);
  Surface& s = form->GetSurface();
  auto* first = s.Add<controls::WTSPCheckBox>();
  first->SetBounds(10, 10, 20, 20);
  first->tab_order = 0;
  Edit* edit = form->CreateEdit();
  edit->SetBounds({50, 10, 230, 30});
  auto* stop = s.Add<EditStop>(*edit);
  stop->SetBounds(45, 6, 190, 28);
  stop->tab_order = 1;
  auto* last = s.Add<controls::WTSPCheckBox>();
  last->SetBounds(250, 10, 20, 20);
  last->tab_order = 2;
  form->Show();
  HWND hwnd = static_cast<HWND>(form->NativeHandle());
  HWND edit_hwnd = static_cast<Win32Edit*>(edit)->handle();
  SetFocus(hwnd);

  s.SetFocus(first);
  SendMessageW(hwnd, WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(s.Focused(), stop);
  EXPECT_EQ(GetFocus(), edit_hwnd);
  SendMessageW(edit_hwnd, WM_CHAR, L'D', 0);
  EXPECT_EQ(edit->Text(), "D");
  SendMessageW(edit_hwnd, WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(s.Focused(), last);
  EXPECT_EQ(GetFocus(), hwnd);

  HoldShift(true);
  SendMessageW(hwnd, WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(s.Focused(), stop);
  EXPECT_EQ(GetFocus(), edit_hwnd);
  SendMessageW(edit_hwnd, WM_KEYDOWN, VK_TAB, 0);
  HoldShift(false);
  EXPECT_EQ(s.Focused(), first);
  EXPECT_EQ(GetFocus(), hwnd);

  // Another window takes the activation and gives it back: the keyboard returns to the edit
  // that had it, and to the window itself where no edit had it.
  HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 400, 400, 50, 50, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  const auto away_and_back = [&] {
    SetActiveWindow(other);
    EXPECT_EQ(GetActiveWindow(), other);
    SetActiveWindow(hwnd);
  };
  s.SetFocus(stop);
  ASSERT_EQ(GetFocus(), edit_hwnd);
  away_and_back();
  EXPECT_EQ(GetFocus(), edit_hwnd);
  EXPECT_EQ(s.Focused(), stop);
  s.SetFocus(first);
  ASSERT_EQ(GetFocus(), hwnd);
  away_and_back();
  EXPECT_EQ(GetFocus(), hwnd);
  EXPECT_EQ(s.Focused(), first);
  DestroyWindow(other);

  s.SetFocus(last);
  SendMessageW(edit_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(edit_hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(GetFocus(), edit_hwnd);
  EXPECT_EQ(s.Focused(), stop);
  edit->SetVisible(false);
  EXPECT_NE(GetFocus(), edit_hwnd);
  EXPECT_EQ(s.Focused(), nullptr);
}

TEST_F(Win32Window, ClipboardRoundTripsUnicodeText) {
  ASSERT_TRUE(system.SetClipboardText("Журнал: line 1\r\nline 2 ✓"));
  EXPECT_EQ(system.ClipboardText(), "Журнал: line 1\r\nline 2 ✓");
}

TEST_F(Win32Window, GdiTextMeasuresAndRasterises) {
  Font f;
  f.size = 13;
  TextRenderer& text = system.Text();
  FontMetrics m = text.Metrics(f);
  EXPECT_GT(m.line_height, 10);
  EXPECT_LT(text.Width(f, "abc"), text.Width(f, "abcdef"));
  Font bold = f;
  bold.bold = true;
  EXPECT_GE(text.Width(bold, "WWWW"), text.Width(f, "WWWW"));
  CoverageMask mask = text.Render(f, "Hello");
  EXPECT_EQ(mask.width, text.Width(f, "Hello"));
  EXPECT_EQ(mask.height, m.line_height);
  int ink = 0;
  for (auto c : mask.coverage) ink += c > 128;
  EXPECT_GT(ink, 10);
  EXPECT_EQ(text.Width(f, ""), 0);
}

// Watches for a window of `window_class` while a modal loop runs, then acts on it.
struct ModalWatcher {
  Timer timer;
  bool seen = false;
  ModalWatcher(TimerService* timers, const wchar_t* window_class, std::function<void(HWND)> act)
      : timer(timers) {
    timer.SetInterval(100);
    timer.OnTimer = [this, window_class, act] {
      HWND found = FindWindowW(window_class, nullptr);
      if (found == nullptr || !IsWindowVisible(found)) return;
      seen = true;
      timer.SetEnabled(false);
      act(found);
    };
    timer.SetEnabled(true);
  }
};

TEST_F(Win32Window, FolderDialogOpensOnTheStartFolderCentredOnItsOwner) {
  FormOptions o;
  o.client_size = {700, 500};
  auto owner = system.CreateForm(o);
  owner->Show();
  owner->MoveTo({40, 60});
  FolderDialogOptions d;
  d.owner = owner.get();
  d.title = "Select folder with the installed game:";
  d.start_folder = "C:\\windows";
  std::vector<std::string> selections, statuses;
  d.on_selection = [&](const std::string& f) { selections.push_back(f); };
  d.status_text = [&](const std::string& f) {
    statuses.push_back(f);
    return f;
  };
  d.ok_enabled = [](const std::string&) { return true; };
  RECT dialog{};
  ModalWatcher watcher(&system.Timers(), L"#32770", [&](HWND h) {
    GetWindowRect(h, &dialog);
    PostMessageW(h, WM_COMMAND, IDOK, 0);
  });
  std::string folder;
  bool chosen = system.BrowseForFolder(d, &folder);
  ASSERT_TRUE(watcher.seen);
  EXPECT_TRUE(chosen);
  EXPECT_TRUE(EqualsFolder(folder, "C:\\windows\\")) << folder;
  ASSERT_FALSE(selections.empty());
  EXPECT_TRUE(EqualsFolder(selections.back(), "C:\\windows\\")) << selections.back();
  EXPECT_FALSE(statuses.empty());
  Rect r = owner->ScreenBounds();
  EXPECT_NEAR((dialog.left + dialog.right) / 2, r.left + r.Width() / 2, 2);
  EXPECT_NEAR((dialog.top + dialog.bottom) / 2, r.top + r.Height() / 2, 2);
}

TEST_F(Win32Window, DismissedPopupMenuChoosesNothing) {
  auto form = system.CreateForm({});
  form->Show();
  ModalWatcher watcher(&system.Timers(), L"#32768", [](HWND) { EndMenu(); });
  EXPECT_EQ(form->PopupMenu({{"Copy to clipboard"}, {"Disabled", false}}, {50, 50}), -1);
  EXPECT_TRUE(watcher.seen);
}

struct BalloonSearch {
  HWND owner;
  HWND found;
};

BOOL CALLBACK FindBalloon(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<BalloonSearch*>(lp);
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  if (lstrcmpiW(name, TOOLTIPS_CLASSW) != 0 || GetWindow(hwnd, GW_OWNER) != s->owner) return TRUE;
  s->found = hwnd;
  return FALSE;
}

// The form's balloon: a tooltip window the form owns.
HWND BalloonOf(HWND form) {
  BalloonSearch search{form, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), FindBalloon, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Wine has no taskbar service: the progress goes nowhere and the window carries on, and a balloon
// hint still shows its text and hides by itself.
TEST_F(Win32Window, TaskbarProgressAndBalloonHintsNeedNoTaskbar) {
  FormOptions o;
  o.client_size = {300, 200};
  auto form = system.CreateForm(o);
  HWND hwnd = static_cast<HWND>(form->NativeHandle());
  form->Show();
  form->SetTaskbarProgress(5, 10);
  form->SetTaskbarProgress(10, 10);
  form->SetTaskbarProgress(0, 0);
  system.ProcessMessages();
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(form->GetSurface().ClientSize(), (Size{300, 200}));

  form->ShowBalloonHint("Title", "Balloon text", {40, 20, 60, 30}, 300);
  HWND balloon = BalloonOf(hwnd);
  ASSERT_NE(balloon, nullptr);
  EXPECT_TRUE(IsWindowVisible(balloon));
  wchar_t text[64] = {};
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.hwnd = hwnd;
  ti.uId = reinterpret_cast<UINT_PTR>(hwnd);
  ti.lpszText = text;
  SendMessageW(balloon, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&ti));
  EXPECT_STREQ(text, L"Balloon text");
  EXPECT_TRUE(PumpUntil(system, [&] { return !IsWindowVisible(balloon); }))
      << "the balloon did not hide after its time";
  EXPECT_TRUE(form->Visible());
}

}  // namespace
}  // namespace quillon::ui::win32
