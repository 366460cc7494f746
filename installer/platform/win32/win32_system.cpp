#include "installer/platform/win32/win32_system.h"

#include "installer/platform/win32/wide.h"

namespace quillon {

std::string Win32System::ModulePath() {
  // GetModuleFileNameW fills the whole buffer, cut, when the path does not fit.
  std::wstring buffer(MAX_PATH, L'\0');
  while (buffer.size() <= 32768) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::string();
    if (n < buffer.size()) {
      buffer.resize(n);
      return win32::Narrow(buffer);
    }
    buffer.assign(buffer.size() * 2, L'\0');
  }
  return std::string();
}

std::string Win32System::GetEnvironment(const std::string& name) {
  const std::wstring wide_name = win32::Wide(name);
  std::wstring buffer(256, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD n =
        GetEnvironmentVariableW(wide_name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::string();
    if (n < buffer.size()) {
      buffer.resize(n);
      return win32::Narrow(buffer);
    }
    buffer.assign(n, L'\0');  // n counts the terminating NUL when the buffer was too small
  }
  return std::string();
}

std::uint64_t Win32System::TickMilliseconds() { return GetTickCount64(); }

void Win32System::Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

}  // namespace quillon
