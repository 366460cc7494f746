#pragma once
#include "gui/element.h"
#include "gui/text_variants.h"

// A horizontal bar with a knob dragged between a minimum and a maximum; may write its value
// into a float of the caller's on every frame it is processed.
class GUI_API GUISlider : public GUIElement {
 public:
  static GUISlider* Create(GUIMain* root, float x, float y, float width, float height,
                           float minimum, float maximum, float* bound);
  ~GUISlider() override;
  void Process() override;
  void Render() override;

  void SetText(char* text, int index);
  void SetTextSize(float size);
  void SetButtonSize(float width, float height);
  void SetValue(float value);
  float GetValue();
  void SetUserAddress(float* bound);

  int state;  // 1 normal, 2 hovered, 3 dragged
  gui::TextVariants label;
  float text_size;
  float width;
  float height;
  float knob_width;
  float knob_height;
  float fraction;
  float minimum;
  float maximum;
  float value;
  float drag_offset;
  float* bound;
  GUIElement* value_drawer;

 private:
  float BarLeft();
  float BarRight();
  float KnobCentre();
  bool CursorOnKnob();
};
