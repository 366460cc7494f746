#include "gui/gui_main.h"

#include <string>

#include "gui/cursor.h"
#include "gui/game.h"
#include "gui/gui.h"

GUIMain* GUIMain::Create(char* dictionary_path, char* dictionary_name, char* font_name) {
  gui::Game& game = gui::CurrentGame();
  GUIMain* root = new GUIMain();
  root->dictionary = nullptr;
  if (dictionary_path != nullptr && dictionary_name != nullptr) {
    root->dictionary =
        game.LoadDictionary(gui::LibraryFolder() + dictionary_path, dictionary_name);
  }
  root->font = GUI::LoadFont(font_name);
  root->mouse_shown = false;
  root->elements = new GUIElementNode();
  root->text_variant = 0;
  GUI::AddGUI(root);
  return root;
}

void GUIMain::AddElement(GUIElement* element) { elements->AddElement(element); }
void GUIMain::RemoveElement(GUIElement* element) { elements->RemoveElement(element); }

void GUIMain::Process() {
  gui::ForEachElement(elements, [](GUIElement* element) { element->Process(); });
}

void GUIMain::Render() {
  gui::ForEachElement(elements, [](GUIElement* element) { element->Render(); });
}

void GUIMain::SetMouseState(bool shown) {
  mouse_shown = shown;
  gui::TheCursor().users += shown ? 1 : -1;
}

void GUIMain::Destroy() {
  GUI::UnloadFont(font);
  font = nullptr;
  GUI::RemoveGUI(this);
}

void* GUIMain::FindTexture(const char* name) {
  if (dictionary == nullptr) return nullptr;
  return gui::CurrentGame().FindTexture(dictionary, name);
}
