#include "gui/cursor.h"

#include <algorithm>
#include <cstdint>

#include "gui/game.h"
#include "gui/gui.h"

namespace gui {
namespace {

Cursor g_cursor;
// The game's mouse call is taken to be as the game has it until the cursor first disables it:
// nothing is written while the cursor was never used, so a call another mod hooked stays hooked.
bool g_game_call_disabled = false;

constexpr float kCursorSize = 30.0f;
constexpr float kMouseSpeed = 500.0f;

}  // namespace

Cursor& TheCursor() { return g_cursor; }

void ResetCursor() {
  g_cursor = Cursor{};
  g_game_call_disabled = false;
}

void MoveCursor() {
  if (!g_cursor.Active()) return;
  Game& game = CurrentGame();
  g_cursor.previous_x = g_cursor.x;
  g_cursor.previous_y = g_cursor.y;
  const float scale = game.MouseScale();
  g_cursor.x += game.MouseDeltaX() * scale * kMouseSpeed;
  g_cursor.y -= game.MouseDeltaY() * scale * kMouseSpeed;
  g_cursor.x = std::clamp(g_cursor.x, 0.0f, 1024.0f);
  g_cursor.y = std::clamp(g_cursor.y, 0.0f, 1024.0f);
}

void DrawCursor(void* texture) {
  const float x = ToPixelsX(g_cursor.x);
  const float y = ToPixelsY(g_cursor.y);
  const float side = SizeToPixels(kCursorSize);
  GUI::DrawRect(reinterpret_cast<std::intptr_t>(texture), x, y, x + side, y + side, 0, 0, 1, 1,
                255, 1);
}

void ApplyCursorToGame() {
  Game& game = CurrentGame();
  if (g_cursor.Active()) {
    game.ZeroMouseDeltas();
    if (!g_game_call_disabled) game.SetGameMouseCallDisabled(true);
    g_game_call_disabled = true;
  } else if (g_game_call_disabled) {
    game.SetGameMouseCallDisabled(false);
    g_game_call_disabled = false;
  }
}

}  // namespace gui
