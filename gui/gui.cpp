#include "gui/gui.h"

#include <cstring>

#include "gui/cursor.h"
#include "gui/game.h"
#include "gui/gui_main.h"

GUI* GUI::Instance = nullptr;
int GUI::GameVersion = 0;

namespace gui {
namespace {

constexpr char kDefaultFontsPath[] = "\\DATA\\FONTS\\";

char* CopyText(const char* text) {
  const std::size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  return copy;
}

// Visits the registered roots in slot order, stopping once as many as were registered at the
// start were seen (a visit may unregister its root, which lowers the live count).
template <typename Visit>
void ForEachRoot(Visit visit) {
  GUI* gui = GUI::Instance;
  const int count = gui->root_count;
  int seen = 0;
  for (int i = 0; i < GUI::kMaxRoots && seen < count; ++i) {
    if (gui->roots[i] == nullptr) continue;
    ++seen;
    visit(gui->roots[i]);
  }
}

}  // namespace

float ScreenWidth() { return static_cast<float>(CurrentGame().ScreenWidth()); }
float ScreenHeight() { return static_cast<float>(CurrentGame().ScreenHeight()); }

}  // namespace gui

GUI* GUI::GetInstance() { return Instance; }

void GUI::Init() {
  if (Instance != nullptr) {
    gui::ForEachRoot([](GUIMain* root) { root->Destroy(); });
    delete[] Instance->fonts_path;
    delete Instance;
  }
  Instance = new GUI();
  std::memset(Instance, 0, sizeof(GUI));
  Instance->fonts_path = gui::CopyText(gui::kDefaultFontsPath);
  gui::CurrentGame().SelectVersion(GameVersion);
}

void GUI::AddGUI(GUIMain* root) {
  for (GUIMain*& slot : Instance->roots) {
    if (slot == nullptr) {
      slot = root;
      ++Instance->root_count;
      return;
    }
  }
}

void GUI::RemoveGUI(GUIMain* root) {
  for (GUIMain*& slot : Instance->roots) {
    if (slot == root && root != nullptr) {
      slot = nullptr;
      --Instance->root_count;
    }
  }
}

void GUI::Process() {
  gui::MoveCursor();
  gui::ForEachRoot([](GUIMain* root) { root->Process(); });
}

void GUI::Render() {
  gui::ForEachRoot([](GUIMain* root) {
    root->Render();
    if (root->mouse_shown) gui::DrawCursor(root->FindTexture("mouse"));
  });
  gui::ApplyCursorToGame();
}

void GUI::SetFontsPath(char* path) {
  if (path == nullptr) return;
  char* copy = gui::CopyText(path);
  delete[] Instance->fonts_path;
  Instance->fonts_path = copy;
}

void GUI::SetDrawArea(float left, float top, float right, float bottom) {
  Instance->area_left = left;
  Instance->area_top = top;
  Instance->area_right = right;
  Instance->area_bottom = bottom;
  Instance->clipping = true;
}

void GUI::ResetDrawArea() { Instance->clipping = false; }

void GUI::EnableTextureFilter(bool enable) { Instance->texture_filter = enable; }

bool GUI::MouseJustPressed() {
  gui::Game& game = gui::CurrentGame();
  return game.LeftButtonDown() && !game.PreviousLeftButtonDown();
}

bool GUI::AreCoordsInRect(float x, float y, float left, float top, float right, float bottom) {
  return left <= x && x < right && top <= y && y < bottom;
}
