#pragma once
#include <string>

#include "installer/controls/align.h"
#include "installer/ui/control.h"

namespace quillon::controls {

enum class TEnabledPosition { epLeft, epRight };

// A two-position switch: two halves with captions, one of them selected.
class WTSPCheckSlider : public ui::Control {
 public:
  struct Pictures {
    // Outer ends, inner ends and middles of each half, selected ("Enabled") or not.
    ui::Bitmap LEnabled1, LEnabled2, LEnabledCenter, REnabled1, REnabled2, REnabledCenter;
    ui::Bitmap LDisable2, RDisable1, DisableCenter;
    ui::Bitmap LEnabledCenterMouse, REnabledCenterMouse, LDisableMouse2, RDisableMouse1,
        DisableCenterMouse;
  };

  WTSPCheckSlider();

  void SetCaptionLeft(std::string c);
  void SetCaptionRight(std::string c);
  TEnabledPosition EnabledPosition() const { return position_; }
  void SetEnabledPosition(TEnabledPosition p);
  TAligmentPosition AlignPosition() const { return align_; }
  void SetAlignPosition(TAligmentPosition a);
  int TextMargin() const { return text_margin_; }
  void SetTextMargin(int v);
  void SetPictures(Pictures p);
  Pictures& MutablePictures() { return pictures_; }
  void SetFontColorSelected(ui::Color c) { color_selected_ = c; }

  // The half under the pointer (-1 none, 0 left, 1 right).
  int HoverPart() const { return hover_; }
  ui::Rect PartRect(int part) const;

  void Paint(ui::Canvas& canvas) override;
  void Publish(ui::PropertyTable& table) override;
  ui::Cursor CursorAt(ui::Point p) const override;
  void MouseDown(ui::MouseButton b, int shift, ui::Point p) override;
  void MouseMove(int shift, ui::Point p) override;
  void MouseLeave() override;
  void Click() override;

 private:
  int PartAt(ui::Point p) const;

  std::string caption_left_, caption_right_;
  TEnabledPosition position_ = TEnabledPosition::epLeft;
  TAligmentPosition align_ = TAligmentPosition::apCenter;
  int text_margin_ = 0;
  Pictures pictures_;
  ui::Color color_selected_ = ui::kWhite;
  int hover_ = -1;
  bool changed_ = false;
};

}  // namespace quillon::controls
