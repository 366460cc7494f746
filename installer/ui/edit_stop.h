#pragma once
#include "installer/ui/window_system.h"

namespace quillon::ui {

// A native edit's place in the surface's Tab order. Given the focus, it puts the keyboard into
// the edit; a click into the edit gives it the focus, so that Tab and Shift+Tab in the edit go
// on from its place. It draws nothing and takes no mouse: its bounds are where the focus ring
// goes (the edit's frame). It takes the edit's OnFocus and stays on the surface while the
// edit lives.
class EditStop : public Control {
 public:
  explicit EditStop(Edit& edit);

  void SetCornerRadius(int radius) { corner_radius_ = radius; }
  int CornerRadius() const override { return corner_radius_; }
  bool TakesFocus() const override;
  void Paint(Canvas&) override {}
  bool HitTest(Point) const override { return false; }
  // Keys come here only once the edit has handed them to the window: Enter is the window's
  // (its default button), not a press of this place.
  bool KeyDown(int, int) override { return false; }

 protected:
  void Placed() override;
  void FocusChanged(bool focused) override;

 private:
  Edit& edit_;
  int corner_radius_ = 0;
};

}  // namespace quillon::ui
