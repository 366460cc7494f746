// A plug-in for the simulator's tests, copied into the game folder under any *.vt or *.sp name.
// On load it asks the simulator for its plan and registers callbacks with Hooks accordingly.
//
// A plan is a list of tokens separated by spaces or commas:
//   P[.K][xN]   register callback K (0-3, default 0) for point P, N times (default once); point 8
//               gets the callback taking the object, every other point the one without arguments
//   nP[xN]      the same with a callback that does nothing and records nothing (for timing)
//   fail        refuse to load (the entry point returns failure)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Hooks/hooks_api.h"
#include "gamesim/gamesim_api.h"

namespace {

constexpr int kCallbackKinds = 4;
char g_labels[kCallbackKinds][320];

template <int K>
void Plain() {
  SimRecord(g_labels[K]);
}

template <int K>
void WithObject(void* object) {
  SimRecordObject(g_labels[K], object);
}

void Nothing() {}
void NothingWithObject(void*) {}

using Plain0 = void (*)();
constexpr Plain0 kPlain[kCallbackKinds] = {Plain<0>, Plain<1>, Plain<2>, Plain<3>};
using Object0 = void (*)(void*);
constexpr Object0 kWithObject[kCallbackKinds] = {WithObject<0>, WithObject<1>, WithObject<2>,
                                                 WithObject<3>};

void Register(int point, int kind, bool quiet) {
  if (point == 8) {
    AddHook(point, reinterpret_cast<void*>(quiet ? NothingWithObject : kWithObject[kind]));
  } else {
    AddHook(point, quiet ? Nothing : kPlain[kind]);
  }
}

// False when the plan says this plug-in must fail to load.
bool FollowPlan(const char* plan) {
  char tokens[4096];
  std::snprintf(tokens, sizeof tokens, "%s", plan);
  for (char* token = std::strtok(tokens, " ,"); token != nullptr;
       token = std::strtok(nullptr, " ,")) {
    if (std::strcmp(token, "fail") == 0) return false;
    const bool quiet = token[0] == 'n';
    char* rest = token + (quiet ? 1 : 0);
    const int point = static_cast<int>(std::strtol(rest, &rest, 10));
    int kind = 0;
    if (*rest == '.') kind = static_cast<int>(std::strtol(rest + 1, &rest, 10));
    int count = 1;
    if (*rest == 'x') count = static_cast<int>(std::strtol(rest + 1, &rest, 10));
    if (kind < 0 || kind >= kCallbackKinds) kind = 0;
    for (int i = 0; i < count; ++i) Register(point, kind, quiet);
  }
  return true;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(self, path, sizeof path);
  if (length == 0 || length >= sizeof path) return FALSE;
  const char* name = std::strrchr(path, '\\');
  name = name ? name + 1 : path;
  for (int k = 0; k < kCallbackKinds; ++k) {
    std::snprintf(g_labels[k], sizeof g_labels[k], "%s.%d", name, k);
  }
  SimPluginLoaded(path, GetGameVersion());
  return FollowPlan(SimPluginPlan(path)) ? TRUE : FALSE;
}
