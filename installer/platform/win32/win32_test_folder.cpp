#include "installer/platform/win32/win32_test_folder.h"

#include <string>

#include "installer/platform/win32/wide.h"
#include "installer/platform/win32/win32_file_system.h"

namespace quillon::win32 {

std::string UniqueSuffix() {
  static int counter = 0;
  return std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()) + "-" +
         std::to_string(++counter);
}

TestFolder::TestFolder() {
  wchar_t temp[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  std::string base = Narrow(std::wstring_view(temp, n));
  if (!base.empty() && base.back() == '\\') base.pop_back();
  path_ = base + "\\квиллон-тест-" + UniqueSuffix();
  CreateDirectoryW(Wide(path_).c_str(), nullptr);
}

TestFolder::~TestFolder() {
  // A child process a test started may still be closing its files in here for a moment.
  Win32FileSystem files;
  for (int attempt = 0; attempt < 100 && files.DeleteTree(path_) != err::kSuccess &&
                        files.DirectoryExists(path_);
       ++attempt) {
    Sleep(50);
  }
}

}  // namespace quillon::win32
