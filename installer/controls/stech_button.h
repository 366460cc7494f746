#pragma once
#include <string>

#include "installer/controls/align.h"
#include "installer/ui/control.h"

namespace quillon::controls {

enum class TNearMoved { nmLeft, nmNone, nmRight };

// A button of three pictures whose middle stretches to the caption.
class WTSPStechButton : public ui::Control {
 public:
  WTSPStechButton();

  void SetLeftPartButton(ui::Bitmap b);
  void SetCenterPartButton(ui::Bitmap b);  // sets the height
  void SetRightPartButton(ui::Bitmap b);
  void SetLeftPartButtonMouse(ui::Bitmap b);
  void SetCenterPartButtonMouse(ui::Bitmap b);
  void SetRightPartButtonMouse(ui::Bitmap b);
  // The look while the button is disabled; without these it keeps its normal parts.
  void SetLeftPartButtonDisable(ui::Bitmap b);
  void SetCenterPartButtonDisable(ui::Bitmap b);
  void SetRightPartButtonDisable(ui::Bitmap b);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  ui::Color FontColorNormal() const { return color_normal_; }
  void SetFontColorNormal(ui::Color c);
  ui::Color FontColorMouse() const { return color_mouse_; }
  void SetFontColorMouse(ui::Color c);
  ui::Color FontColorDisable() const { return color_disable_; }
  void SetFontColorDisable(ui::Color c);
  int TextMargin() const { return text_margin_; }
  void SetTextMargin(int v);
  int TopMarginText() const { return top_margin_text_; }
  void SetTopMarginText(int v);
  int RightMargin() const { return right_margin_; }
  void SetRightMargin(int v);
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool on);
  TAligmentPosition AlignPosition() const { return align_; }
  void SetAlignPosition(TAligmentPosition a) { align_ = a; }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on);
  ui::Control* NearControl() const { return near_; }
  void SetNearControl(ui::Control* c);
  TNearMoved NearMovedControl() const { return near_moved_; }
  void SetNearMovedControl(TNearMoved m);

  bool MouseOver() const { return over_; }
  bool Pressed() const { return pressed_; }
  // The mouse pictures show while the mouse is over the enabled button and it is not pressed.
  bool ShowsMouseLook() const { return over_ && !pressed_ && Enabled(); }

  // Re-measures the caption (after a font change, or once the button is on a form).
  void Relayout();

  void Paint(ui::Canvas& canvas) override;
  // As round as the left part's picture.
  int CornerRadius() const override { return corner_radius_; }
  void Publish(ui::PropertyTable& table) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(ui::MouseButton b, int shift, ui::Point p) override;
  void MouseUp(ui::MouseButton b, int shift, ui::Point p) override;

 protected:
  void BoundsChanged(const ui::Rect& old) override;
  void Placed() override { Relayout(); }
  void FontChanged() override { Relayout(); }

 private:
  void PlaceNear();

  ui::Bitmap left_, center_, right_, left_mouse_, center_mouse_, right_mouse_;
  ui::Bitmap left_disable_, center_disable_, right_disable_;
  std::string caption_;
  ui::Color color_normal_ = ui::kBlack;
  ui::Color color_mouse_ = ui::kBlack;
  ui::Color color_disable_ = ui::kTransparent;  // transparent: the normal colour
  int text_margin_ = 0;
  int top_margin_text_ = 0;
  int right_margin_ = 0;
  bool auto_size_ = false;
  TAligmentPosition align_ = TAligmentPosition::apCenter;
  bool transparent_ = true;
  ui::Control* near_ = nullptr;
  TNearMoved near_moved_ = TNearMoved::nmNone;
  bool over_ = false;
  bool pressed_ = false;
  int corner_radius_ = 0;
};

}  // namespace quillon::controls
