#include "gui/testing/widget_fixture.h"

#include "gui/cursor.h"

namespace gui::testing {

std::vector<std::string> WidgetTextureNames() {
  return {"window_up_bar", "window_down_bar", "window_side_bar", "slider", "slider_bar",
          "check_true", "check_false", "button", "textfield", "list_corners",
          "list_horisontal_borders", "list_vertical_borders", "scroll_buttons", "scroller",
          "mouse"};
}

WidgetFixture::WidgetFixture() {
  game.AddDictionaryFile("C:\\game\\menu.txd", WidgetTextureNames());
  root = GUIMain::Create(const_cast<char*>("menu.txd"), const_cast<char*>("menu"),
                         const_cast<char*>("STANDARD"));
}

void WidgetFixture::Frame(float x, float y, bool left) {
  TheCursor().x = x;
  TheCursor().y = y;
  game.NextFrame(left);
  GUI::Process();
  GUI::Render();
}

}  // namespace gui::testing
