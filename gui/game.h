#pragma once
#include <cstdint>
#include <string>

namespace gui {

// What the toolkit needs from the game around it. In the game this reads and writes the game's
// memory at the addresses of the detected build; in tests it is a simulated game.
class Game {
 public:
  virtual ~Game() = default;

  // Picks the game's addresses for a build (anything but 2 or 3 keeps build 1's).
  virtual void SelectVersion(int version) = 0;

  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;

  // The game's current mouse state (left button, deltas) and the previous state's left button.
  virtual bool LeftButtonDown() = 0;
  virtual bool PreviousLeftButtonDown() = 0;
  virtual float MouseDeltaX() = 0;
  virtual float MouseDeltaY() = 0;
  virtual void ZeroMouseDeltas() = 0;
  virtual float MouseScale() = 0;

  // The game clock, milliseconds.
  virtual std::uint32_t Clock() = 0;

  // GetKeyState: high bit set while down, low bit set while toggled on.
  virtual short KeyState(int virtual_key) = 0;

  // A dictionary file loaded into a new texture-store slot registered under `name`: the
  // dictionary, or null when the file is not there.
  virtual void* LoadDictionary(const std::string& path, const char* name) = 0;
  // The texture object named `name` in `dictionary`, or null.
  virtual void* FindTexture(void* dictionary, const char* name) = 0;
  // The dictionary registered under "fonts" (the standard font's), or null.
  virtual void* StandardFontDictionary() = 0;
  virtual void StandardFontMetrics(std::uint8_t (&metrics)[210]) = 0;

  // A whole text file, false when it cannot be read.
  virtual bool ReadFile(const std::string& path, std::string* contents) = 0;

  // While the cursor is in use the game's own mouse handling call is replaced by no-ops;
  // `disabled` false puts the game's bytes back.
  virtual void SetGameMouseCallDisabled(bool disabled) = 0;
};

// The game the toolkit works on. Set once, before GUI::Init.
void SetGame(Game* game);
Game& CurrentGame();

// The folder of the toolkit's own file, ending with a separator; every file it opens is
// looked up relative to it.
void SetLibraryFolder(const std::string& folder);
const std::string& LibraryFolder();

}  // namespace gui
