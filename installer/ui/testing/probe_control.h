/*
 * Provides a test control that paints one colour and records each input it gets as a string in
 * `log`, such as "down 5,5", "enter" or "click".
 */
#pragma once
#include <string>
#include <vector>

#include "installer/ui/control.h"

namespace quillon::ui::testing {

// Fills itself with one colour (and past its bounds, to show clipping) and logs its input.
class ProbeControl : public Control {
 public:
  explicit ProbeControl(Color colour = kBlack) : colour_(colour) {}
  // The fill reaches 50 pixels past every side of the control's own area, so any pixel it leaves
  // outside its bounds shows the surface failed to clip.
  void Paint(Canvas& canvas) override { canvas.Fill({-50, -50, Width() + 50, Height() + 50}, colour_); }
  // Each override logs first, then calls the Control base, so handlers like OnMouseDown and
  // OnClick still run.
  void MouseEnter() override { log.push_back("enter"); Control::MouseEnter(); }
  void MouseLeave() override { log.push_back("leave"); Control::MouseLeave(); }
  void MouseDown(MouseButton b, int shift, Point p) override {
    // Points are logged in the coordinates the surface passes, which the tests expect relative to
    // the control.
    log.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y));
    Control::MouseDown(b, shift, p);
  }
  void MouseMove(int shift, Point p) override {
    log.push_back("move " + std::to_string(p.x) + "," + std::to_string(p.y));
    Control::MouseMove(shift, p);
  }
  void MouseUp(MouseButton b, int shift, Point p) override {
    log.push_back("up " + std::to_string(p.x) + "," + std::to_string(p.y));
    Control::MouseUp(b, shift, p);
  }
  void Click() override { log.push_back("click"); Control::Click(); }
  void DblClick() override { log.push_back("dblclick"); Control::DblClick(); }

  // Public so tests can compare it with an expected sequence and clear it between steps.
  std::vector<std::string> log;

 private:
  Color colour_;
};

}  // namespace quillon::ui::testing
