#pragma once
#include "installer/ui/control.h"
#include "installer/ui/picture.h"

namespace quillon::ui {

// A picture on the form (the window's backgrounds, frames and decorations).
class ImageControl : public Control {
 public:
  ImageControl() { SetBounds(0, 0, 105, 105); }

  const Picture& GetPicture() const { return picture_; }
  // Takes the picture; with AutoSize the control takes its size.
  void SetPicture(Picture picture);
  void SetPicture(Bitmap bitmap) { SetPicture(Picture(std::move(bitmap))); }
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool on);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool on);
  bool Center() const { return center_; }
  void SetCenter(bool on);
  // A picture larger than the control is shrunk to fit it, keeping its shape.
  bool Proportional() const { return proportional_; }
  void SetProportional(bool on);

  void Paint(Canvas& canvas) override;
  void Publish(PropertyTable& table) override;

 private:
  Picture picture_;
  bool auto_size_ = false;
  bool stretch_ = false;
  bool center_ = false;
  bool proportional_ = false;
};

}  // namespace quillon::ui
