#pragma once
#include "gui/element.h"
#include "gui/text_variants.h"

// A push button: normal, hovered under the cursor, pressed while the left button is held on it.
class GUI_API GUIButton : public GUIElement {
 public:
  // Centre x, y; width of the stretched middle and height (the caps are height / 2 wide).
  static GUIButton* Create(GUIMain* root, float x, float y, float width, float height);
  ~GUIButton() override;
  void Process() override;
  void Render() override;

  void SetText(char* text, float unused, int index);
  void SetTextAbove(char* text, float unused, int index);
  void SetTextSize(float size);
  void SetTextAboveSize(float size);
  void SetTextColor(GUIColor* normal, GUIColor* hovered, GUIColor* pressed);
  void SetTextAboveColor(GUIColor* color);

  // The press began this frame.
  bool OnPressed();
  bool IsPressed();
  // Released over the button this frame.
  bool Clicked();

  int state;           // 1 normal, 2 hovered, 3 pressed
  int previous_state;
  float width;
  float height;
  gui::TextVariants text;
  float text_size;
  gui::TextVariants text_above;
  float text_above_size;
  GUIColor normal_color;
  GUIColor hovered_color;
  GUIColor pressed_color;
  GUIColor text_above_color;

 private:
  bool CursorOver();
};
