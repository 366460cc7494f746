// A plug-in for the simulator's GUI tests, copied into the game folder as a *.sp file: it builds
// a menu with the toolkit as a real plug-in would, and shows or hides the cursor on cue.
//
// Its plan (tokens separated by spaces or commas):
//   menu             a window holding one of every widget (the default)
//   fifteen          a window of fifteen widgets instead
//   no-cursor        the root does not show the cursor
//   hide-cursor-at=N the cursor is hidden during frame N (counted from 0), after the toolkit's
//                    own work of that frame
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Hooks/hooks_api.h"
#include "gamesim/gamesim_api.h"
#include "gui/gui_api.h"
#include "gui/testing/demo_menu.h"

namespace {

GUIMain* g_root = nullptr;
gui::testing::DemoMenu g_menu;
float g_values[4] = {0.1f, 0.4f, 0.7f, 1.0f};
int g_frame = 0;
int g_hide_at = -1;

void CountFrame() {
  if (g_frame == g_hide_at && g_root != nullptr) g_root->SetMouseState(false);
  ++g_frame;
}

void FollowPlan(const char* plan) {
  char tokens[1024];
  std::snprintf(tokens, sizeof tokens, "%s", plan);
  bool fifteen = false;
  bool cursor = true;
  for (char* token = std::strtok(tokens, " ,"); token != nullptr;
       token = std::strtok(nullptr, " ,")) {
    if (std::strcmp(token, "fifteen") == 0) fifteen = true;
    if (std::strcmp(token, "no-cursor") == 0) cursor = false;
    if (std::strncmp(token, "hide-cursor-at=", 15) == 0) g_hide_at = std::atoi(token + 15);
  }
  g_root = GUIMain::Create(const_cast<char*>("menu.txd"), const_cast<char*>("menu"),
                           const_cast<char*>("vt_font"));
  if (fifteen) {
    gui::testing::BuildFifteenWidgetWindow(g_root, g_values);
  } else {
    gui::testing::BuildDemoMenu(g_root, &g_menu);
  }
  if (cursor) g_root->SetMouseState(true);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(self, path, sizeof path);
  if (length == 0 || length >= sizeof path) return FALSE;
  SimPluginLoaded(path, GetGameVersion());
  FollowPlan(SimPluginPlan(path));
  AddHook(1, CountFrame);
  return TRUE;
}
