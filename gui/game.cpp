#include "gui/game.h"

namespace gui {
namespace {

Game* g_game = nullptr;
std::string& Folder() {
  static std::string folder;
  return folder;
}

}  // namespace

void SetGame(Game* game) { g_game = game; }
Game& CurrentGame() { return *g_game; }

void SetLibraryFolder(const std::string& folder) { Folder() = folder; }
const std::string& LibraryFolder() { return Folder(); }

}  // namespace gui
