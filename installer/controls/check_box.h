#pragma once
#include "installer/ui/control.h"

namespace quillon::controls {

// A check box drawn from a vertical strip of six frames: unchecked, checked, both under the
// mouse, both disabled.
class WTSPCheckBox : public ui::Control {
 public:
  WTSPCheckBox();

  const ui::Bitmap& Skin() const { return skin_; }
  // Sizes the box: as wide as the strip, a sixth of its height.
  void SetSkin(ui::Bitmap strip);
  bool Checked() const { return checked_; }
  void SetChecked(bool on);
  bool Mouse() const { return mouse_; }
  void SetMouse(bool on);
  bool design_mode = false;  // draws the designer's dashed outline

  // 0..5 as listed above.
  int Frame() const;

  void Paint(ui::Canvas& canvas) override;
  void Publish(ui::PropertyTable& table) override;
  void MouseEnter() override;
  void MouseMove(int shift, ui::Point p) override;
  void MouseLeave() override;
  void Click() override;
  // The rounding of the box's picture, for the focus ring.
  int CornerRadius() const override { return corner_radius_; }

 private:
  ui::Bitmap skin_;
  int corner_radius_ = 0;
  bool checked_ = false;
  bool mouse_ = false;
};

}  // namespace quillon::controls
