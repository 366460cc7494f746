// GUI.vt's entry point: it takes the game version from Hooks, puts its flush into the game's
// frame, starts the toolkit and hangs its frame work on hook point 1. Nothing is reported: in
// the game there is no one to report to.
#include <windows.h>

#include <string>

#include "Hooks/hooks_api.h"
#include "gui/cursor.h"
#include "gui/game.h"
#include "gui/gui.h"
#include "gui/win32/flush.h"
#include "gui/win32/game_memory.h"

namespace {

constexpr DWORD kModulePathLimit = 260;

gui::win32::GameMemory g_game;

std::string LibraryFolder(HMODULE self) {
  char path[kModulePathLimit];
  const DWORD length = GetModuleFileNameA(self, path, kModulePathLimit);
  if (length == 0 || length >= kModulePathLimit) return std::string();
  std::string folder(path, length);
  return folder.substr(0, folder.rfind('\\') + 1);
}

void Nothing() {}

void ProcessAndRender() {
  GUI::Process();
  GUI::Render();
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  GUI::GameVersion = GetGameVersion();
  gui::SetLibraryFolder(LibraryFolder(self));
  gui::SetGame(&g_game);
  gui::win32::InstallFlush(GUI::GameVersion);
  GUI::Init();
  gui::ResetCursor();
  AddHook(2, Nothing);
  AddHook(1, ProcessAndRender);
  return TRUE;
}
