#pragma once
#include "gui/element.h"

// A one-line text box that takes typed text while focused (a click inside focuses it, a click
// outside releases it). Modes: 1 any text, 2 a decimal number, 3 an integer.
class GUI_API GUITextField : public GUIElement {
 public:
  static GUITextField* Create(GUIMain* root, float x, float y, float width, float height,
                              char* text, int max_length, int mode);
  ~GUITextField() override;
  void Process() override;
  void Render() override;

  void AddSymbol(char symbol);
  void RemoveSymbol();
  char* GetText();
  char* GetText(char* buffer);
  void SetText(char* text);
  float GetFloat();
  int GetInt();
  void SetFloat(float value);
  void SetInt(int value);
  bool IsEmpty();
  void SetFocus(bool focus);
  void ProcessTextInput();
  void ProcessIntInput();

  float width;
  float height;
  char* buffer;  // max_length + 1 bytes
  int max_length;
  int mode;
  bool backspace_latched;
  char last_character;
  bool focused;

 private:
  void ProcessDecimalInput();
  // Backspace removes one character per press.
  void ProcessBackspace();
  int Length() const;
};
