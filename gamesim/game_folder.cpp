#include "gamesim/game_folder.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace gamesim {
namespace {

constexpr DWORD kGameTimeoutMs = 150000;

std::string ModulePath(HMODULE module) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(module, path, sizeof path);
  return length == 0 || length >= sizeof path ? std::string() : std::string(path, length);
}

HMODULE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&RunInTemporaryFolder), &module);
  return module;
}

// Makes every folder on the way to `path` (which names a folder).
void MakeFolders(const std::string& path) {
  for (std::size_t i = path.find('\\', 3); i != std::string::npos; i = path.find('\\', i + 1)) {
    CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
  }
  CreateDirectoryA(path.c_str(), nullptr);
}

std::string ParentOf(const std::string& path) { return path.substr(0, path.rfind('\\')); }

void DeleteTree(const std::string& folder) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = data.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        DeleteTree(path);
      } else {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  RemoveDirectoryA(folder.c_str());
}

bool Copy(const std::string& from, const std::string& to, std::string* error) {
  MakeFolders(ParentOf(to));
  if (CopyFileA(from.c_str(), to.c_str(), FALSE)) return true;
  *error = "cannot copy " + from + " to " + to + " (error " + std::to_string(GetLastError()) + ")";
  return false;
}

bool LayOut(const std::string& folder, const Options& options, std::string* error) {
  if (!Copy(ModulePath(nullptr), folder + "\\" + kGameExeName, error)) return false;
  if (!Copy(ModulePath(ThisModule()), folder + "\\gamesim.dll", error)) return false;
  for (const auto& [dest, source] : options.files) {
    if (!Copy(source, folder + "\\" + dest, error)) return false;
  }
  for (const std::string& dest : options.folders) MakeFolders(folder + "\\" + dest);
  for (const std::string& dest : options.junk) {
    const std::string path = folder + "\\" + dest;
    MakeFolders(ParentOf(path));
    std::ofstream(path, std::ios::binary) << "not a library";
  }
  return true;
}

// Runs the game process and waits for it, never for longer than the timeout.
bool RunGame(const std::string& folder, const std::vector<std::string>& args, DWORD* exit_code,
             std::string* error) {
  std::vector<std::string> command{folder + "\\" + kGameExeName, "--run"};
  command.insert(command.end(), args.begin(), args.end());
  std::string line = JoinCommandLine(command);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                      &startup, &process)) {
    *error = "cannot start the game process (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  CloseHandle(process.hThread);
  const bool ended = WaitForSingleObject(process.hProcess, kGameTimeoutMs) == WAIT_OBJECT_0;
  if (!ended) {
    TerminateProcess(process.hProcess, 124);
    WaitForSingleObject(process.hProcess, kGameTimeoutMs);
    *error = "the game process did not end within " + std::to_string(kGameTimeoutMs) + " ms";
  }
  GetExitCodeProcess(process.hProcess, exit_code);
  CloseHandle(process.hProcess);
  return ended;
}

void PrintError(const std::string& error, DWORD exit_code) {
  nlohmann::json report{{"error", error}, {"exit_code", exit_code}};
  std::printf("%s\n", report.dump(1).c_str());
  std::fflush(stdout);
}

}  // namespace

int RunInTemporaryFolder(const Options& options, const std::vector<std::string>& args) {
  char temp[MAX_PATH];
  if (GetTempPathA(sizeof temp, temp) == 0) {
    PrintError("no temporary folder", 0);
    return 1;
  }
  const std::string folder = std::string(temp) + "gamesim-" +
                             std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount());
  MakeFolders(folder);
  std::string error;
  DWORD exit_code = 0;
  int status = 1;
  if (LayOut(folder, options, &error) && RunGame(folder, args, &exit_code, &error)) {
    std::ifstream file(folder + "\\" + kReportName, std::ios::binary);
    std::stringstream report;
    report << file.rdbuf();
    if (exit_code == 0 && !report.str().empty()) {
      std::printf("%s\n", report.str().c_str());
      std::fflush(stdout);
      status = 0;
    } else {
      error = "the game process ended with code " + std::to_string(exit_code) +
              (report.str().empty() ? " and no report" : "");
    }
  }
  if (status != 0) PrintError(error, exit_code);
  if (!options.keep) DeleteTree(folder);
  return status;
}

}  // namespace gamesim
