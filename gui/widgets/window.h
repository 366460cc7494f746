#pragma once
#include "gui/element.h"
#include "gui/text_variants.h"

// A window: a black body under a title bar, framed by side and bottom bars, with a caption and
// child elements placed relative to its body's top-left corner. Dragged by its title bar.
class GUI_API GUIWindow : public GUIElement {
 public:
  static GUIWindow* Create(GUIMain* root, float x, float y, float width, float height);
  ~GUIWindow() override;
  void Process() override;
  void Render() override;

  void SetCaptionText(char* text, int index);
  void SetCaptionAlign(TextAlign align);
  void AddElement(GUIElement* element);
  void RemoveElement(GUIElement* element);

  bool dragging;
  float drag_x;
  float drag_y;
  float width;
  float height;
  gui::TextVariants caption;
  TextAlign caption_align;
  GUIElementNode* children;

 private:
  // Runs `visit` on each child with its position made absolute for the call.
  template <typename Visit>
  void ForEachChildPlaced(Visit visit);
};
