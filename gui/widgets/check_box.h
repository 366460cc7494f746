#pragma once
#include "gui/element.h"

// A square that a click checks or unchecks, with an optional text left of, above or right of it.
class GUI_API GUICheckBox : public GUIElement {
 public:
  static GUICheckBox* Create(GUIMain* root, float x, float y, float size, bool checked,
                             char* text, float text_size, int text_position);
  ~GUICheckBox() override;
  void Process() override;
  void Render() override;

  void SetChecked(bool checked);
  bool GetIsChecked();

  float size;
  bool checked;
  bool clicked;
  char* text;
  float text_size;
  int text_position;  // 0 left, 1 above, 2 right
};
