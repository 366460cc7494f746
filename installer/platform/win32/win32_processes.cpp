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

namespace {

// The current environment with `variables` set (names compare ignoring case), as a
// CREATE_UNICODE_ENVIRONMENT block.
std::wstring EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& variables) {
  std::vector<std::wstring> entries;
  if (wchar_t* current = GetEnvironmentStringsW()) {
    for (const wchar_t* p = current; *p; p += wcslen(p) + 1) entries.emplace_back(p);
    FreeEnvironmentStringsW(current);
  }
  for (const auto& [name, value] : variables) {
    const std::wstring wide_name = win32::Wide(name);
    std::erase_if(entries, [&](const std::wstring& entry) {
      return entry.size() > wide_name.size() && entry[wide_name.size()] == L'=' &&
             CompareStringOrdinal(entry.c_str(), static_cast<int>(wide_name.size()),
                                  wide_name.c_str(), static_cast<int>(wide_name.size()),
                                  TRUE) == CSTR_EQUAL;
    });
    entries.push_back(wide_name + L"=" + win32::Wide(value));
  }
  std::wstring block;
  for (const std::wstring& entry : entries) {
    block += entry;
    block.push_back(L'\0');
  }
  block.push_back(L'\0');
  return block;
}

ErrorCode Start(const std::string& program, const std::string& arguments, wchar_t* environment) {
  // The program is quoted on the command line; a quote inside it would end that early and let
  // the rest of its name pass as arguments. No Windows path contains one.
  if (program.empty() || program.find('"') != std::string::npos) return err::kInvalidName;
  std::wstring command = L"\"" + win32::WidePath(program) + L"\" " + win32::Wide(arguments);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION info = {};
  const DWORD flags = CREATE_NO_WINDOW | (environment ? CREATE_UNICODE_ENVIRONMENT : 0);
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, flags, environment,
                      nullptr, &startup, &info)) {
    return GetLastError();
  }
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return err::kSuccess;
}

}  // namespace

ErrorCode Win32Processes::StartHidden(const std::string& program, const std::string& arguments) {
  return Start(program, arguments, nullptr);
}

ErrorCode Win32Processes::StartHiddenWithEnvironment(
    const std::string& program, const std::string& arguments,
    const std::vector<std::pair<std::string, std::string>>& variables) {
  std::wstring block = EnvironmentBlock(variables);
  return Start(program, arguments, block.data());
}

}  // namespace quillon
