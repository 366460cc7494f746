// The other side of the installer's window messages, for the Wine tests:
//   host <installer> <game folder> <caption> [h-|hm-]
//       a host program: a window of class "TPUtilWindow" titled <caption>; it starts the
//       installer hosted, waits for "ready", sends "start" to the installer's window and prints
//       every code it gets and the installer's exit code.
//   press <window caption>      posts "start" to a visible installer's window
//   close <window caption>      asks that window to close
//   box <seconds>               waits for a message box, prints its texts, presses its button
//   hold-lock <folder> <seconds>  holds the install lock of <folder>, as a running installer does
//   wait <seconds>              does nothing for a while (run as a copy named gta_sa.exe)
//   lock-file <path> <seconds>  keeps a file open with no sharing, as a running program may
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "installer/app/main/host_protocol.h"
#include "installer/app/window/install_lock.h"
#include "installer/platform/env.h"
#include "installer/platform/win32/wide.h"

using namespace quillon;
using quillon::win32::Narrow;
using quillon::win32::Wide;

namespace {

std::vector<int> g_codes;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kHostMessage) {
    g_codes.push_back(static_cast<int>(wp));
    std::printf("code %d\n", static_cast<int>(wp));
    std::fflush(stdout);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Runs messages for up to `ms`, or until `done` says so.
template <typename Done>
bool Pump(DWORD ms, Done done) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > ms) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return true;
}

bool Has(int code) {
  for (int c : g_codes) {
    if (c == code) return true;
  }
  return false;
}

// One argument as the command-line parser reads it back: backslashes before a quote mark (the
// closing one included) are doubled.
std::wstring Quote(const std::string& argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : Wide(argument)) {
    if (c == L'\\') {
      ++backslashes;
    } else {
      if (c == L'"') out.append(backslashes + 1, L'\\');
      backslashes = 0;
    }
    out += c;
  }
  out.append(backslashes, L'\\');
  return out + L"\"";
}

DWORD g_pid = 0;
BOOL CALLBACK PrintWindowOf(HWND w, LPARAM) {
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  if (pid != g_pid) return TRUE;
  wchar_t cls[128] = {}, text[256] = {};
  GetClassNameW(w, cls, 128);
  GetWindowTextW(w, text, 256);
  std::printf("  window of the installer: class %s caption %s\n", Narrow(cls).c_str(),
              Narrow(text).c_str());
  return TRUE;
}

int Host(const std::string& installer, const std::string& game, const std::string& caption,
         const std::string& key) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"TPUtilWindow";
  RegisterClassW(&wc);
  HWND host = CreateWindowExW(0, wc.lpszClassName, Wide(caption).c_str(), WS_OVERLAPPED, 0, 0, 10,
                              10, nullptr, nullptr, wc.hInstance, nullptr);
  if (host == nullptr) return 2;

  std::wstring command = Quote(installer) + L" " + Wide(key) + L" " + Quote(game) + L" w- " +
                         Quote(caption);
  STARTUPINFOW si{sizeof si};
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    std::printf("cannot start the installer (%lu)\n", GetLastError());
    return 2;
  }
  CloseHandle(pi.hThread);
  const auto exited = [&] { return WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0; };
  int result = 0;
  if (!Pump(60000, [&] { return Has(kHostedReady) || exited(); }) || !Has(kHostedReady)) {
    std::printf("no ready message\n");
    result = 3;
  } else {
    HWND installer_window = FindWindowW(nullptr, Wide(caption + "_MOD").c_str());
    std::printf("installer window %s visible %d\n", installer_window ? "found" : "missing",
                installer_window ? IsWindowVisible(installer_window) : 0);
    if (installer_window == nullptr) {
      g_pid = pi.dwProcessId;
      EnumWindows(PrintWindowOf, 0);
      result = 3;
    } else {
      // Posted, so the host keeps answering while the installer runs.
      PostMessageW(installer_window, kHostMessage, kHostedStart, 0);
      if (!Pump(300000, [&] { return Has(40513) || Has(40000); })) {
        std::printf("no end message\n");
        result = 3;
      }
    }
  }
  if (!Pump(result == 0 ? 60000 : 2000, exited)) {
    std::printf("the installer did not end\n");
    TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, 5000);
    if (result == 0) result = 3;
  }
  DWORD code = 259;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  std::printf("installer exit %lu\n", code);
  DestroyWindow(host);
  return result;
}

int Press(const std::string& caption) {
  for (int i = 0; i < 600; ++i) {
    if (HWND w = FindWindowW(nullptr, Wide(caption).c_str())) {
      PostMessageW(w, kHostMessage, kHostedStart, 0);
      std::printf("pressed\n");
      return 0;
    }
    Sleep(100);
  }
  std::printf("no window titled %s\n", caption.c_str());
  return 3;
}

int Close(const std::string& caption) {
  HWND w = FindWindowW(nullptr, Wide(caption).c_str());
  if (w == nullptr) return 3;
  PostMessageW(w, WM_CLOSE, 0, 0);
  return 0;
}

BOOL CALLBACK PrintStatic(HWND child, LPARAM) {
  wchar_t cls[64] = {};
  GetClassNameW(child, cls, 64);
  if (lstrcmpiW(cls, L"Static") != 0) return TRUE;
  wchar_t text[1024] = {};
  GetWindowTextW(child, text, 1024);
  if (text[0] != 0) std::printf("text %s\n", Narrow(text).c_str());
  return TRUE;
}

HWND g_box = nullptr;
BOOL CALLBACK FindBox(HWND w, LPARAM) {
  wchar_t cls[64] = {};
  GetClassNameW(w, cls, 64);
  if (lstrcmpW(cls, L"#32770") == 0 && IsWindowVisible(w)) {
    g_box = w;
    return FALSE;
  }
  return TRUE;
}

int Box(int seconds) {
  for (int i = 0; i < seconds * 10 && g_box == nullptr; ++i) {
    EnumWindows(FindBox, 0);
    if (g_box == nullptr) Sleep(100);
  }
  if (g_box == nullptr) {
    std::printf("no message box\n");
    return 3;
  }
  Sleep(300);  // let it finish drawing, for captures
  wchar_t title[256] = {};
  GetWindowTextW(g_box, title, 256);
  std::printf("title %s\n", Narrow(title).c_str());
  EnumChildWindows(g_box, PrintStatic, 0);
  std::printf("shown\n");
  std::fflush(stdout);
  Sleep(2000);  // time for a capture of the box
  PostMessageW(g_box, WM_COMMAND, IDOK, 0);
  return 0;
}

int HoldLock(const std::string& folder, int seconds) {
  InstallLock lock(*DefaultEnv().processes);
  if (!lock.Take(folder)) {
    std::printf("cannot take the lock\n");
    return 3;
  }
  std::printf("held\n");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(seconds) * 1000);
  return 0;
}

int LockFile(const std::string& path, int seconds) {
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::printf("cannot open %s (%lu)\n", path.c_str(), GetLastError());
    return 3;
  }
  std::printf("held\n");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(seconds) * 1000);
  CloseHandle(file);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> a;
  for (int i = 1; i < argc; ++i) a.push_back(Narrow(argv[i]));
  if (a.size() >= 4 && a[0] == "host") return Host(a[1], a[2], a[3], a.size() > 4 ? a[4] : "h-");
  if (a.size() == 2 && a[0] == "press") return Press(a[1]);
  if (a.size() == 2 && a[0] == "close") return Close(a[1]);
  if (a.size() == 2 && a[0] == "box") return Box(std::stoi(a[1]));
  if (a.size() == 3 && a[0] == "hold-lock") return HoldLock(a[1], std::stoi(a[2]));
  if (a.size() == 3 && a[0] == "lock-file") return LockFile(a[1], std::stoi(a[2]));
  if (a.size() == 2 && a[0] == "wait") {
    Sleep(static_cast<DWORD>(std::stoi(a[1])) * 1000);
    return 0;
  }
  std::printf("usage: host|press|close|box|hold-lock|lock-file|wait ...\n");
  return 2;
}
