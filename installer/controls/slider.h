#pragma once
#include <functional>

#include "installer/ui/control.h"

namespace quillon::controls {

// A vertical scroll slider: a track picture and a thumb dragged along it.
class WTSPSlider : public ui::Control {
 public:
  WTSPSlider();

  int Min() const { return min_; }
  void SetMin(int v) { min_ = v; }
  int Max() const { return max_; }
  // A smaller maximum pulls the position in (without raising OnScroll).
  void SetMax(int v);
  int Position() const { return position_; }
  // Ignored while Max is 0; otherwise clamped to 0..Max, moves the thumb, raises OnScroll.
  void SetPosition(int v);
  void SetSliderImage(ui::Bitmap track);
  void SetSliderButton(ui::Bitmap thumb);

  int ThumbTop() const { return thumb_top_; }
  int ThumbHeight() const { return thumb_.empty() ? 16 : thumb_.height(); }
  bool Dragging() const { return dragging_; }
  bool OverThumb() const { return over_thumb_; }

  std::function<void(WTSPSlider&, int position)> OnScroll;

  void Paint(ui::Canvas& canvas) override;
  void Publish(ui::PropertyTable& table) override;
  void MouseDown(ui::MouseButton b, int shift, ui::Point p) override;
  void MouseMove(int shift, ui::Point p) override;
  void MouseUp(ui::MouseButton b, int shift, ui::Point p) override;
  void MouseLeave() override;

 protected:
  void BoundsChanged(const ui::Rect& old) override;

 private:
  int Travel() const { return Height() - ThumbHeight(); }
  int PositionFromThumb() const;
  void PlaceThumb();
  void Scrolled();

  int min_ = 0;
  int max_ = 0;
  int position_ = 0;
  ui::Bitmap track_, thumb_;
  int thumb_top_ = 0;
  bool dragging_ = false;
  int drag_offset_ = 0;
  bool over_thumb_ = false;
};

}  // namespace quillon::controls
