#pragma once
#include "installer/controls/progress_png.h"
#include "installer/ui/picture.h"

namespace quillon::controls {

enum class TProgressDrawOrientation { pdoVertical, pdoHorizontal };

// A progress bar whose fill is an animated GIF.
class WTSPProgressBar : public ui::Control {
 public:
  WTSPProgressBar();

  void SetBackgroundImage(ui::Bitmap b);
  void SetLeftImage(ui::Bitmap b);
  void SetCenterImage(ui::Bitmap b);
  void SetRightImage(ui::Bitmap b);
  // Its frames play while the bar is on a form.
  void SetProgressImage(ui::Picture animation);
  void SetTopBottomMargin(int v);
  void SetLeftRightMargin(int v);
  TProgressDrawOrientation DrawOrientation() const { return orientation_; }
  void SetDrawOrientation(TProgressDrawOrientation o);
  // dsStretch or dsMove.
  void SetDrawStyle(TDrawStyle s);
  int Min() const { return min_; }
  void SetMin(int v) { min_ = v; }
  int Max() const { return max_; }
  void SetMax(int v);
  int Position() const { return position_; }
  void SetPosition(int v);

  ui::Rect FillRect() const;
  std::size_t CurrentFrame() const { return frame_; }

  void Paint(ui::Canvas& canvas) override;
  void Publish(ui::PropertyTable& table) override;

 protected:
  void Placed() override;

 private:
  void Animate();

  ui::Bitmap background_, left_, center_, right_;
  ui::Picture animation_;
  int top_bottom_ = 0;
  int left_right_ = 0;
  TProgressDrawOrientation orientation_ = TProgressDrawOrientation::pdoHorizontal;
  TDrawStyle style_ = TDrawStyle::dsStretch;
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  std::size_t frame_ = 0;
  ui::Timer timer_;
};

}  // namespace quillon::controls
