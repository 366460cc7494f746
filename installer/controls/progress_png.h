#pragma once
#include "installer/ui/control.h"

namespace quillon::controls {

enum class TDrawStyle { dsStretch, dsCopy, dsMove };

// The install progress bar: a background, a fill picture, a decoration at the fill's end and
// two end caps.
class WTSPProgressPng : public ui::Control {
 public:
  WTSPProgressPng();

  void SetBackgroundImage(ui::Bitmap b);
  void SetProgressImage(ui::Bitmap b);
  void SetDecorImage(ui::Bitmap b);
  void SetLeftImage(ui::Bitmap b);
  void SetRightImage(ui::Bitmap b);
  int TopBottomMargin() const { return top_bottom_; }
  void SetTopBottomMargin(int v);
  int LeftRightMargin() const { return left_right_; }
  void SetLeftRightMargin(int v);
  TDrawStyle DrawStyle() const { return style_; }
  void SetDrawStyle(TDrawStyle s);
  int Min() const { return min_; }
  void SetMin(int v) { min_ = v; }
  int Max() const { return max_; }
  void SetMax(int v);
  int Position() const { return position_; }
  // Kept at most Max.
  void SetPosition(int v);

  // The filled part (x from the left margin to its end, y at the top margin).
  ui::Rect FillRect() const;

  void Paint(ui::Canvas& canvas) override;
  void Publish(ui::PropertyTable& table) override;

 private:
  ui::Bitmap background_, progress_, decor_, left_, right_;
  int top_bottom_ = 0;
  int left_right_ = 0;
  TDrawStyle style_ = TDrawStyle::dsStretch;
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
};

}  // namespace quillon::controls
