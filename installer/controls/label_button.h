#pragma once
#include <string>
#include <vector>

#include "installer/controls/align.h"
#include "installer/ui/control.h"

namespace quillon::controls {

// A caption button that steps through a list of captions with a typing animation.
class WTSPLabelButton : public ui::Control {
 public:
  WTSPLabelButton();

  const std::vector<std::string>& CaptionList() const { return captions_; }
  void SetCaptionList(std::vector<std::string> captions);
  int ItemIndex() const { return index_; }
  // Wraps: past the last caption to 0, below 0 to the last; then animates the change.
  void SetItemIndex(int index);
  TAligmentPosition AlignPosition() const { return align_; }
  void SetAlignPosition(TAligmentPosition a);
  void SetFontColorNormal(ui::Color c);
  void SetFontColorMouse(ui::Color c);
  int TextMargin() const { return text_margin_; }
  void SetTextMargin(int v);
  void SetLeftSkinButton(ui::Bitmap b);
  void SetRightSkinButton(ui::Bitmap b);
  void SetLeftSkinButtonMouse(ui::Bitmap b);
  void SetRightSkinButtonMouse(ui::Bitmap b);

  // The text on the button now (part of the way through the animation while it runs).
  const std::string& ShownText() const { return shown_; }
  bool Animating() const { return timer_.Enabled(); }
  bool MouseOver() const { return over_; }

  void Paint(ui::Canvas& canvas) override;
  void Publish(ui::PropertyTable& table) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Click() override;

 protected:
  void Placed() override { timer_.SetService(HostTimers()); }

 private:
  void Tick();
  const std::string& Target() const;

  std::vector<std::string> captions_;
  int index_ = -1;
  TAligmentPosition align_ = TAligmentPosition::apCenter;
  ui::Color color_normal_ = ui::kBlack;
  ui::Color color_mouse_ = ui::kBlack;
  int text_margin_ = 0;
  ui::Bitmap left_, right_, left_mouse_, right_mouse_;
  bool over_ = false;

  std::string shown_;
  bool erasing_ = false;
  std::size_t revealed_ = 0;
  ui::Timer timer_;
};

}  // namespace quillon::controls
