#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "installer/ui/surface.h"

namespace quillon::ui::testing {

// The control a surface knows by `name` (the name skins and the window's logic use), read-only
// and of the type the test expects. A missing name or another type throws, which fails the
// test with the name in its message.
template <class T = Control>
const T& Named(const Surface& surface, std::string_view name) {
  const Control* control = surface.Find(name);
  if (control == nullptr) throw std::logic_error("no control named " + std::string(name));
  const T* typed = dynamic_cast<const T*>(control);
  if (typed == nullptr)
    throw std::logic_error("the control named " + std::string(name) + " is not a " + typeid(T).name());
  return *typed;
}

// A left click as a user makes it: the pointer moves to `p` (client coordinates) and the button
// goes down and up there.
inline void ClickAt(Surface& surface, Point p) {
  surface.MouseMove(p, 0);
  surface.MouseDown(MouseButton::kLeft, p, kLeftHeld);
  surface.MouseUp(MouseButton::kLeft, p, 0);
}

// The same in the middle of the control named `name`.
inline void ClickNamed(Surface& surface, std::string_view name) {
  const Control& control = Named(surface, name);
  ClickAt(surface, {control.Left() + control.Width() / 2, control.Top() + control.Height() / 2});
}

}  // namespace quillon::ui::testing
