#pragma once
#include "gui/gui_api.h"

namespace gui::testing {

// A window holding one of every widget, as a plug-in would build it; shared by the native
// pictures and the plug-in that drives the toolkit in the game simulator.
struct DemoMenu {
  GUIWindow* window;
  GUILabel* title;
  GUISlider* slider;
  GUICheckBox* check_box;
  GUIButton* button;
  GUITextField* text_field;
  GUIList* list;
  float slider_value;
};

// Builds it on `root` at its usual place: body from (262, 200), 500 by 520 units.
void BuildDemoMenu(GUIMain* root, DemoMenu* menu);

// A window of 15 widgets (labels, sliders, check boxes, buttons, a text field, a list).
GUIWindow* BuildFifteenWidgetWindow(GUIMain* root, float* values);

}  // namespace gui::testing
