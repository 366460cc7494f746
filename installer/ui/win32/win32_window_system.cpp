#include "installer/ui/win32/win32_window_system.h"

#include <commctrl.h>
#include <ole2.h>
#include <shlobj.h>

#include "installer/platform/win32/win32_prompts.h"
#include "installer/ui/win32/win32_form.h"

namespace quillon::ui::win32 {

using quillon::win32::Narrow;
using quillon::win32::Wide;

Win32WindowSystem::Win32WindowSystem() {
  OleInitialize(nullptr);  // the new-style folder dialog needs OLE; balanced in the destructor
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  WNDCLASSW wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &Win32Form::Proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
  wc.lpszClassName = kFormClass;
  RegisterClassW(&wc);
}

Win32WindowSystem::~Win32WindowSystem() { OleUninitialize(); }

std::unique_ptr<Form> Win32WindowSystem::CreateForm(const FormOptions& options) {
  return std::make_unique<Win32Form>(this, options);
}

PromptAnswer Win32WindowSystem::ShowMessage(const std::string& text, const std::string& title,
                                            PromptIcon icon, PromptButtons buttons) {
  Win32Prompts prompts;
  return prompts.Show(text, title, icon, buttons);
}

namespace {

struct DialogState {
  const FolderDialogOptions* options;
};

std::string WithBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

int CALLBACK BrowseProc(HWND dialog, UINT msg, LPARAM lp, LPARAM data) {
  auto* state = reinterpret_cast<DialogState*>(data);
  const FolderDialogOptions& o = *state->options;
  if (msg == BFFM_INITIALIZED) {
    if (o.owner != nullptr) {
      Rect owner = o.owner->ScreenBounds();
      RECT r;
      GetWindowRect(dialog, &r);
      int w = r.right - r.left, h = r.bottom - r.top;
      SetWindowPos(dialog, nullptr, owner.left + (owner.Width() - w) / 2, owner.top + (owner.Height() - h) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!o.start_folder.empty()) {
      std::wstring start = Wide(o.start_folder);
      SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start.c_str()));
      if (!o.new_style && o.status_text)
        SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0,
                     reinterpret_cast<LPARAM>(Wide(o.status_text(WithBackslash(o.start_folder))).c_str()));
    }
  } else if (msg == BFFM_SELCHANGED) {
    wchar_t path[MAX_PATH * 4] = {0};
    bool has_path = SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lp), path) != FALSE;
    std::string folder = has_path ? WithBackslash(Narrow(path)) : std::string();
    if (o.ok_enabled) SendMessageW(dialog, BFFM_ENABLEOK, 0, has_path && o.ok_enabled(folder));
    if (!o.new_style && o.status_text)
      SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(Wide(o.status_text(folder)).c_str()));
    if (o.on_selection && has_path) o.on_selection(folder);
  }
  return 0;
}

}  // namespace

bool Win32WindowSystem::BrowseForFolder(const FolderDialogOptions& options, std::string* folder) {
  DialogState state{&options};
  std::wstring title = Wide(options.title);
  BROWSEINFOW bi{};
  bi.hwndOwner = options.owner != nullptr ? static_cast<HWND>(options.owner->NativeHandle()) : nullptr;
  bi.lpszTitle = title.c_str();
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | (options.new_style ? BIF_NEWDIALOGSTYLE : BIF_STATUSTEXT);
  bi.lpfn = BrowseProc;
  bi.lParam = reinterpret_cast<LPARAM>(&state);
  PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&bi);
  if (pidl == nullptr) return false;
  wchar_t path[MAX_PATH * 4] = {0};
  bool ok = SHGetPathFromIDListW(pidl, path) != FALSE && path[0] != 0;
  CoTaskMemFree(pidl);
  if (!ok) return false;
  *folder = WithBackslash(Narrow(path));
  return true;
}

bool Win32WindowSystem::SetClipboardText(const std::string& text) {
  std::wstring w = Wide(text);
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (w.size() + 1) * sizeof(wchar_t));
  bool ok = false;
  if (mem != nullptr) {
    void* p = GlobalLock(mem);
    if (p != nullptr) {
      std::copy(w.c_str(), w.c_str() + w.size() + 1, static_cast<wchar_t*>(p));
      GlobalUnlock(mem);
      ok = SetClipboardData(CF_UNICODETEXT, mem) != nullptr;
    }
    if (!ok) GlobalFree(mem);
  }
  CloseClipboard();
  return ok;
}

std::string Win32WindowSystem::ClipboardText() {
  if (!OpenClipboard(nullptr)) return "";
  std::string out;
  HANDLE h = GetClipboardData(CF_UNICODETEXT);
  if (h != nullptr) {
    const wchar_t* p = static_cast<const wchar_t*>(GlobalLock(h));
    if (p != nullptr) {
      std::size_t limit = GlobalSize(h) / sizeof(wchar_t);
      std::size_t n = 0;
      while (n < limit && p[n] != 0) ++n;
      out = Narrow(std::wstring_view(p, n));
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return out;
}

void Win32WindowSystem::ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

int Win32WindowSystem::Run() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return int(msg.wParam);
}

void Win32WindowSystem::Quit(int code) { PostQuitMessage(code); }

void* Win32WindowSystem::FindTopWindow(const std::string& window_class,
                                       const std::optional<std::string>& caption) {
  const std::wstring wide_class = Wide(window_class);
  const std::wstring wide_caption = caption ? Wide(*caption) : std::wstring();
  return FindWindowW(wide_class.c_str(), caption ? wide_caption.c_str() : nullptr);
}

std::intptr_t Win32WindowSystem::SendWindowMessage(void* window, unsigned message,
                                                   std::uintptr_t wparam, std::intptr_t lparam) {
  return SendMessageW(static_cast<HWND>(window), message, wparam, lparam);
}

bool Win32WindowSystem::PostWindowMessage(void* window, unsigned message, std::uintptr_t wparam,
                                          std::intptr_t lparam) {
  return window != nullptr && PostMessageW(static_cast<HWND>(window), message, wparam, lparam) != FALSE;
}

Rect Win32WindowSystem::WorkArea() const {
  RECT r{0, 0, 1024, 768};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return {int(r.left), int(r.top), int(r.right), int(r.bottom)};
}

Point Win32WindowSystem::CursorPos() {
  POINT p{};
  GetCursorPos(&p);
  return {int(p.x), int(p.y)};
}

}  // namespace quillon::ui::win32
