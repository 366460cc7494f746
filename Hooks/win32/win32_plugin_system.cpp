#include "Hooks/win32/win32_plugin_system.h"

#include <windows.h>

namespace hooks {

std::vector<FolderEntry> Win32PluginSystem::List(const std::string& pattern) {
  std::vector<FolderEntry> entries;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return entries;
  do {
    entries.push_back({data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return entries;
}

void Win32PluginSystem::Load(const std::string& path) { LoadLibraryA(path.c_str()); }

bool Win32PluginSystem::ReadAttributes(const std::string& path, std::uint32_t* error) {
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  *error = GetLastError();
  return false;
}

}  // namespace hooks
