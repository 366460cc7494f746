#include "installer/platform/win32/win32_processes.h"
#include "installer/platform/win32/windows_api.h"  // before the other system headers

#include <tlhelp32.h>

#include "installer/platform/win32/wide.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

class Win32Mutex : public NamedMutex {
 public:
  explicit Win32Mutex(HANDLE handle) : handle_(handle) {}
  ~Win32Mutex() override { CloseHandle(handle_); }
  Win32Mutex(const Win32Mutex&) = delete;
  Win32Mutex& operator=(const Win32Mutex&) = delete;

 private:
  HANDLE handle_;
};

}  // namespace

bool Win32Processes::IsRunning(const std::vector<std::string>& names) {
  if (names.empty()) return false;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
       more = Process32NextW(snapshot, &entry)) {
    const std::string exe = win32::Narrow(entry.szExeFile);
    for (const std::string& name : names) {
      if (EqualsIgnoreCase(exe, name)) {
        found = true;
        break;
      }
    }
  }
  CloseHandle(snapshot);
  return found;
}

ErrorCode Win32Processes::AcquireMutex(const std::string& name,
                                       std::unique_ptr<NamedMutex>* mutex) {
  // Created, not owned: holding the handle is what keeps the name taken.
  HANDLE handle = CreateMutexW(nullptr, FALSE, win32::Wide(name).c_str());
  if (handle == nullptr) return GetLastError();
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(handle);
    return err::kAlreadyExists;
  }
  *mutex = std::make_unique<Win32Mutex>(handle);
  return err::kSuccess;
}

ErrorCode Win32Processes::StartHidden(const std::string& program, const std::string& arguments) {
  // The program is quoted on the command line; a quote inside it would end that early and let
  // the rest of its name pass as arguments. No Windows path contains one.
  if (program.empty() || program.find('"') != std::string::npos) return err::kInvalidName;
  std::wstring command = L"\"" + win32::WidePath(program) + L"\" " + win32::Wide(arguments);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &info)) {
    return GetLastError();
  }
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return err::kSuccess;
}

}  // namespace quillon
