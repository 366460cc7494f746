#pragma once
#include <string>

#include "installer/ui/control.h"

namespace quillon::controls {

// A button drawn from a strip of four frames (normal, mouse over, pressed, disabled) or from
// four separate bitmaps.
class WTSPImageButton : public ui::Control {
 public:
  WTSPImageButton();

  bool SkinEnable() const { return skin_enable_; }
  void SetSkinEnable(bool on);
  const ui::Bitmap& SkinImage() const { return skin_; }
  void SetSkinImage(ui::Bitmap strip);
  // The normal picture: setting it shows the button and sizes it (without the strip).
  void SetBitmapDisable(ui::Bitmap b);
  void SetBitmapMove(ui::Bitmap b);
  void SetBitmapDown(ui::Bitmap b);
  void SetBitmapEnabledFalse(ui::Bitmap b);
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  bool Alpha() const { return alpha_; }
  void SetAlpha(bool on);
  int AlphaBlendValue() const { return alpha_value_; }
  void SetAlphaBlendValue(int value);

  // 0 normal, 1 mouse over, 2 pressed, 3 disabled: the frame the next paint shows.
  int Frame() const;
  bool MouseOver() const { return over_; }
  bool Pressed() const { return pressed_; }

  void Paint(ui::Canvas& canvas) override;
  void Publish(ui::PropertyTable& table) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(ui::MouseButton b, int shift, ui::Point p) override;
  void MouseUp(ui::MouseButton b, int shift, ui::Point p) override;
  void SetEnabled(bool enabled) override;

 private:
  void FitSize();
  const ui::Bitmap& BitmapFor(int frame) const;

  bool skin_enable_ = false;
  ui::Bitmap skin_;
  ui::Bitmap normal_, move_, down_, disabled_;
  std::string caption_;
  bool alpha_ = false;
  int alpha_value_ = 255;
  bool over_ = false;
  bool pressed_ = false;
};

}  // namespace quillon::controls
