// Hooks.asi's entry point and exports. Nothing here reports failures: inside the game there is
// no one to report them to.
#include <windows.h>

#include <cstdint>
#include <string>

#include "Hooks/hooks_api.h"
#include "Hooks/win32/code_patching.h"
#include "Hooks/win32/hooks_state.h"
#include "Hooks/win32/win32_plugin_system.h"

namespace hooks {

HookTable g_hook_table;
int g_game_version = 0;

namespace {

constexpr DWORD kModulePathLimit = 260;

// The probe is read only where memory is there to read: an executable that is not the game
// need not map that address, and is then simply unrecognised.
std::uint32_t ReadVersionProbe() {
  const void* at = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(kVersionProbeAddress));
  MEMORY_BASIC_INFORMATION info;
  if (VirtualQuery(at, &info, sizeof info) != sizeof info || info.State != MEM_COMMIT) return 0;
  const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                         PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  if ((info.Protect & readable) == 0 || (info.Protect & PAGE_GUARD) != 0) return 0;
  std::uint32_t value;
  __builtin_memcpy(&value, at, sizeof value);
  return value;
}

// Empty when the path cannot be read whole.
std::string ModulePath(HMODULE module) {
  char buffer[kModulePathLimit];
  const DWORD length = GetModuleFileNameA(module, buffer, kModulePathLimit);
  if (length == 0 || length >= kModulePathLimit) return std::string();
  return std::string(buffer, length);
}

void FillRoutines(int version) {
  const GameBuild* build = FindGameBuild(version);
  if (build == nullptr) return;
  for (int i = 0; i < kSiteCount; ++i) hooks_routines[i] = build->sites[i].routine;
}

}  // namespace
}  // namespace hooks

void AddHook(int point, void* callback) { hooks::g_hook_table.Add(point, callback); }

// The same function under the signature plug-ins use for callbacks without arguments; the table
// stores either kind as a plain address.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattribute-alias"
void AddHook(int point, void (*callback)()) __attribute__((alias("_Z7AddHookiPv")));
#pragma GCC diagnostic pop

int GetGameVersion() { return hooks::g_game_version; }

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  using namespace hooks;
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  g_hook_table.Clear();
  g_game_version = DetectGameVersion(ReadVersionProbe());
  FillRoutines(g_game_version);
  Win32PluginSystem system;
  if (LoadPlugins(system, ModulePath(nullptr), ModulePath(self)) == LoadOutcome::kRefused) {
    return FALSE;
  }
  InstallHookPoints(g_game_version);
  return TRUE;
}
