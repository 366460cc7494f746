#pragma once
#include "gui/element.h"

// A line of text. Drawn whatever its render state (a hidden window hides its labels).
class GUI_API GUILabel : public GUIElement {
 public:
  static GUILabel* Create(GUIMain* root, float x, float y, char* text, float size,
                          GUIColor* color, TextAlign align);
  ~GUILabel() override;
  void Render() override;
  void SetText(char* text);

  char* text;
  float size;
  TextAlign align;
  GUIColor color;
};
