#pragma once
#include <string>
#include <vector>

#include "gui/gui_api.h"
#include "gui/testing/fake_game.h"

namespace gui::testing {

// Every texture name the widgets look up.
std::vector<std::string> WidgetTextureNames();

// A root over a dictionary holding every widget texture, its cursor shown, and the mouse
// driven in virtual units.
class WidgetFixture : public GuiFixture {
 public:
  WidgetFixture();
  // Puts the cursor at (x, y) and runs a frame with the left button as given.
  void Frame(float x, float y, bool left);
  void* Texture(const char* name) { return game.Texture("menu", name); }

  GUIMain* root;
};

}  // namespace gui::testing
