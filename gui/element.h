#pragma once
#include "gui/gui_types.h"

// The base of every widget. Positions are virtual units; except for a window, a widget's
// position is its centre. Process does nothing unless the widget is active and rendered.
class GUI_API GUIElement {
 public:
  GUIElement();
  virtual ~GUIElement();
  virtual void Process();
  virtual void Render();

  void SetRenderState(bool state);
  bool GetRenderState();
  void SetActiveState(bool state);
  bool IsStateActive();
  void GetPos(float* x, float* y);
  void SetPos(float x, float y);
  // Runs the widget's destructor (taking it out of its list) and keeps its memory.
  void Destroy();

  static bool AreCoordsInRect(float x, float y, float left, float top, float right,
                              float bottom);

  bool render_state;
  bool active_state;
  GUIMain* owner;
  GUIWindow* parent;
  float x;
  float y;
  int alpha;

 protected:
  // Input is taken only by an active widget that is drawn.
  bool TakesInput() const { return active_state && render_state; }
};

// A doubly linked list of elements whose head node always exists; an empty list is a head
// with no element.
class GUI_API GUIElementNode {
 public:
  GUIElementNode();

  void AddElement(GUIElement* element);
  void RemoveElement(GUIElement* element);
  GUIElementNode* GetFirstNode();
  GUIElementNode* GetLastNode();
  GUIElement* GetFirstElement();
  GUIElement* GetLastElement();

  GUIElement* element;
  GUIElementNode* previous;
  GUIElementNode* next;
};

namespace gui {

// Calls `visit` for each element of the list from `head`, first to last. An element may remove
// itself (or elements before it) while visited. Removing the head's element moves the second
// node's element into the head and frees the second node, so after a visit of the head the walk
// reads the head again instead of a saved link.
template <typename Visit>
void ForEachElement(GUIElementNode* head, Visit visit) {
  if (head == nullptr) return;
  head = head->GetFirstNode();
  for (GUIElementNode* node = head; node != nullptr;) {
    GUIElement* element = node->element;
    GUIElementNode* next = node->next;
    if (element != nullptr) visit(element);
    if (node != head) {
      node = next;  // the visited node may be gone; its saved successor is not
    } else if (head->element == element) {
      node = head->next;
    } else {
      node = head->element != nullptr ? head : nullptr;  // the next element moved into the head
    }
  }
}

}  // namespace gui
