#include "gui/element.h"

#include "gui/gui.h"
#include "gui/gui_main.h"
#include "gui/widgets/window.h"

GUIElement::GUIElement()
    : render_state(false), active_state(true), owner(nullptr), parent(nullptr), x(0), y(0),
      alpha(255) {}

// An element leaves every list that could still reach it: its root's, and its window's (a
// window that kept it would draw freed memory).
GUIElement::~GUIElement() {
  if (owner != nullptr) owner->RemoveElement(this);
  if (parent != nullptr) parent->RemoveElement(this);
}

void GUIElement::Process() {}
void GUIElement::Render() {}

void GUIElement::SetRenderState(bool state) { render_state = state; }
bool GUIElement::GetRenderState() { return render_state; }
void GUIElement::SetActiveState(bool state) { active_state = state; }
bool GUIElement::IsStateActive() { return active_state; }

void GUIElement::GetPos(float* out_x, float* out_y) {
  if (out_x != nullptr) *out_x = x;
  if (out_y != nullptr) *out_y = y;
}

void GUIElement::SetPos(float new_x, float new_y) {
  x = new_x;
  y = new_y;
}

void GUIElement::Destroy() { this->~GUIElement(); }

bool GUIElement::AreCoordsInRect(float px, float py, float left, float top, float right,
                                 float bottom) {
  return GUI::AreCoordsInRect(px, py, left, top, right, bottom);
}

GUIElementNode::GUIElementNode() : element(nullptr), previous(nullptr), next(nullptr) {}

void GUIElementNode::AddElement(GUIElement* added) {
  GUIElementNode* head = GetFirstNode();
  if (head->element == nullptr && head->next == nullptr) {
    head->element = added;
    return;
  }
  GUIElementNode* last = GetLastNode();
  GUIElementNode* node = new GUIElementNode();
  node->element = added;
  node->previous = last;
  last->next = node;
}

void GUIElementNode::RemoveElement(GUIElement* removed) {
  GUIElementNode* head = GetFirstNode();
  GUIElementNode* node = head;
  while (node != nullptr && node->element != removed) node = node->next;
  if (node == nullptr) return;
  if (node != head) {
    node->previous->next = node->next;
    if (node->next != nullptr) node->next->previous = node->previous;
    delete node;
    return;
  }
  GUIElementNode* second = head->next;
  if (second == nullptr) {
    head->element = nullptr;
    return;
  }
  head->element = second->element;
  head->next = second->next;
  if (second->next != nullptr) second->next->previous = head;
  delete second;
}

GUIElementNode* GUIElementNode::GetFirstNode() {
  GUIElementNode* node = this;
  while (node->previous != nullptr) node = node->previous;
  return node;
}

GUIElementNode* GUIElementNode::GetLastNode() {
  GUIElementNode* node = this;
  while (node->next != nullptr) node = node->next;
  return node;
}

GUIElement* GUIElementNode::GetFirstElement() { return GetFirstNode()->element; }
GUIElement* GUIElementNode::GetLastElement() { return GetLastNode()->element; }
