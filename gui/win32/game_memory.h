#pragma once
#include "gui/game.h"
#include "gui/game_addresses.h"

namespace gui::win32 {

// The game as the toolkit sees it inside the game's process: its memory at the addresses of the
// selected build, its routines called as the game calls them.
class GameMemory : public Game {
 public:
  void SelectVersion(int version) override {
    addresses_ = &AddressesFor(version);
    recognised_ = version >= 1 && version <= 3;
  }
  const GameAddresses& addresses() const { return *addresses_; }

  int ScreenWidth() override;
  int ScreenHeight() override;
  bool LeftButtonDown() override;
  bool PreviousLeftButtonDown() override;
  float MouseDeltaX() override;
  float MouseDeltaY() override;
  void ZeroMouseDeltas() override;
  float MouseScale() override;
  std::uint32_t Clock() override;
  short KeyState(int virtual_key) override;
  void* LoadDictionary(const std::string& path, const char* name) override;
  void* FindTexture(void* dictionary, const char* name) override;
  void* StandardFontDictionary() override;
  void StandardFontMetrics(std::uint8_t (&metrics)[210]) override;
  bool ReadFile(const std::string& path, std::string* contents) override;
  void SetGameMouseCallDisabled(bool disabled) override;

 private:
  const GameAddresses* addresses_ = &AddressesFor(1);
  // In an executable that is none of the known builds the game's routines and font are not
  // where the table says: nothing is called or copied there.
  bool recognised_ = false;
};

}  // namespace gui::win32
