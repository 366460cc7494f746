#pragma once
#include "gui/element.h"
#include "gui/gui_types.h"

// One menu or screen: its texture dictionary, its font, whether it shows the cursor, and its
// top-level elements. Made only by Create; lives until the process ends.
class GUI_API GUIMain {
 public:
  // `dictionary_path` is relative to the toolkit's folder; the dictionary is registered under
  // `dictionary_name`; `font_name` is given to GUI::LoadFont.
  static GUIMain* Create(char* dictionary_path, char* dictionary_name, char* font_name);

  void AddElement(GUIElement* element);
  void RemoveElement(GUIElement* element);
  void Process();
  void Render();
  void SetMouseState(bool shown);
  // Frees the font and unregisters the root; the root and its elements stay.
  void Destroy();

  // The texture named `name` in the root's dictionary, or null (drawn untextured).
  void* FindTexture(const char* name);

  void* dictionary;
  GUIFont* font;
  bool mouse_shown;
  GUIElementNode* elements;
  // Which of two text variants widgets draw; 0 for every root.
  int text_variant;
};
