#include "gui/testing/demo_menu.h"

namespace gui::testing {
namespace {

char* Text(const char* text) { return const_cast<char*>(text); }

template <typename Widget>
Widget* Show(GUIWindow* window, Widget* widget) {
  widget->SetRenderState(true);
  window->AddElement(widget);
  return widget;
}

}  // namespace

void BuildDemoMenu(GUIMain* root, DemoMenu* menu) {
  GUIWindow* window = GUIWindow::Create(root, 262, 200, 500, 520);
  window->SetCaptionText(Text("Settings"), -1);
  window->SetRenderState(true);
  menu->window = window;
  GUIColor gold{255, 210, 90, 255};
  menu->title = Show(window, GUILabel::Create(root, 250, 30, Text("Camera"), 30, &gold,
                                              TEXT_ALIGN_CENTER));
  menu->slider_value = 2.5f;
  menu->slider = Show(window, GUISlider::Create(root, 250, 110, 300, 12, 0, 10,
                                                &menu->slider_value));
  menu->slider->SetText(Text("Field of view"), -1);
  menu->slider->SetTextSize(22);
  menu->check_box = Show(window, GUICheckBox::Create(root, 60, 200, 30, true, Text("Smooth"),
                                                     24, 2));
  menu->button = Show(window, GUIButton::Create(root, 250, 260, 160, 40));
  menu->button->SetText(Text("Apply"), 0, -1);
  menu->button->SetTextSize(26);
  menu->text_field = Show(window, GUITextField::Create(root, 250, 330, 300, 36, Text("12.5"), 8, 2));
  menu->list = Show(window, GUIList::Create(root, 250, 435, 400, 30, 3));
  menu->list->SetGrid(2, 6);
  const char* rows[] = {"Head", "Neck", "Chest", "Hips", "Feet"};
  for (const char* row : rows) menu->list->AddRow(Text(row), 0);
}

GUIWindow* BuildFifteenWidgetWindow(GUIMain* root, float* values) {
  GUIWindow* window = GUIWindow::Create(root, 100, 100, 800, 800);
  window->SetCaptionText(Text("Fifteen"), -1);
  window->SetRenderState(true);
  for (int i = 0; i < 4; ++i) {
    Show(window, GUILabel::Create(root, 100, 40.0f + i * 180, Text("Label text"), 22, nullptr,
                                  TEXT_ALIGN_LEFT));
    Show(window, GUISlider::Create(root, 400, 80.0f + i * 180, 300, 12, 0, 1, &values[i]))
        ->SetTextSize(20);
  }
  for (int i = 0; i < 3; ++i) {
    Show(window, GUICheckBox::Create(root, 80, 140.0f + i * 180, 30, i % 2 == 0, Text("Option"),
                                     20, 2));
  }
  for (int i = 0; i < 2; ++i) {
    Show(window, GUIButton::Create(root, 160.0f + i * 230, 740, 140, 40))
        ->SetText(Text("Button"), 0, -1);
  }
  Show(window, GUITextField::Create(root, 660, 740, 180, 36, Text("42"), 8, 3));
  GUIList* list = Show(window, GUIList::Create(root, 670, 300, 200, 30, 4));
  list->SetGrid(1, 8);
  for (int i = 0; i < 8; ++i) list->AddRow(Text("Row"), 0);
  return window;
}

}  // namespace gui::testing
