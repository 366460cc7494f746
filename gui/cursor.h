#pragma once

namespace gui {

// The toolkit's mouse cursor, in virtual units.
struct Cursor {
  float x = 512;
  float y = 512;
  float previous_x = 512;
  float previous_y = 512;
  // SetMouseState(true) calls minus SetMouseState(false) calls; active while not 0.
  int users = 0;

  bool Active() const { return users != 0; }
};

Cursor& TheCursor();
void ResetCursor();

// Moves the cursor by the game's mouse deltas (only while active), kept inside the screen.
void MoveCursor();
// Draws the cursor with `texture` (the root's "mouse").
void DrawCursor(void* texture);
// While active, the game does not see the mouse: its deltas are zeroed and its own mouse call
// is disabled; once inactive the call is given back.
void ApplyCursorToGame();

}  // namespace gui
