#include "installer/controls/label_button.h"

#include "installer/ui/text_layout.h"

namespace quillon::controls {

using namespace ui;

WTSPLabelButton::WTSPLabelButton() {
  SetBounds(0, 0, 100, 24);
  timer_.SetInterval(10);
  timer_.OnTimer = [this] { Tick(); };
}

const std::string& WTSPLabelButton::Target() const {
  static const std::string kNone;
  return index_ >= 0 && index_ < int(captions_.size()) ? captions_[std::size_t(index_)] : kNone;
}

void WTSPLabelButton::SetCaptionList(std::vector<std::string> captions) {
  captions_ = std::move(captions);
  if (index_ >= int(captions_.size())) index_ = captions_.empty() ? -1 : 0;
  if (index_ < 0 && !captions_.empty()) index_ = 0;
  timer_.SetEnabled(false);
  shown_ = Target();
  Invalidate();
}

void WTSPLabelButton::SetItemIndex(int index) {
  int count = int(captions_.size());
  if (index >= count) index = 0;
  if (index < 0) index = count - 1;
  index_ = index;
  if (timer_.Enabled() || HostTimers() != nullptr) {
    erasing_ = true;
    revealed_ = 0;
    timer_.SetEnabled(true);
  } else {
    shown_ = Target();  // not on a form yet: nothing to animate
  }
  Invalidate();
}

void WTSPLabelButton::Tick() {
  const std::string& target = Target();
  if (erasing_) {
    if (!shown_.empty()) {
      std::vector<std::string_view> chars = Utf8Characters(shown_);
      shown_.resize(shown_.size() - chars.back().size());
    }
    if (shown_.empty()) {
      erasing_ = false;
      shown_.assign(CharacterCount(target), ' ');
      revealed_ = 0;
    }
  } else {
    std::vector<std::string_view> chars = Utf8Characters(target);
    if (revealed_ < chars.size()) {
      ++revealed_;
      std::string next(FirstCharacters(target, revealed_));
      next.append(chars.size() - revealed_, ' ');
      shown_ = next;
    }
    if (revealed_ >= chars.size()) {
      shown_ = target;
      timer_.SetEnabled(false);
    }
  }
  Invalidate();
}

void WTSPLabelButton::SetAlignPosition(TAligmentPosition a) {
  align_ = a;
  Invalidate();
}
void WTSPLabelButton::SetFontColorNormal(Color c) {
  color_normal_ = c;
  Invalidate();
}
void WTSPLabelButton::SetFontColorMouse(Color c) {
  color_mouse_ = c;
  Invalidate();
}
void WTSPLabelButton::SetTextMargin(int v) {
  text_margin_ = v;
  Invalidate();
}
void WTSPLabelButton::SetLeftSkinButton(Bitmap b) {
  left_ = std::move(b);
  Invalidate();
}
void WTSPLabelButton::SetRightSkinButton(Bitmap b) {
  right_ = std::move(b);
  Invalidate();
}
void WTSPLabelButton::SetLeftSkinButtonMouse(Bitmap b) {
  left_mouse_ = std::move(b);
  Invalidate();
}
void WTSPLabelButton::SetRightSkinButtonMouse(Bitmap b) {
  right_mouse_ = std::move(b);
  Invalidate();
}

void WTSPLabelButton::Paint(Canvas& canvas) {
  const Bitmap& l = over_ && !left_mouse_.empty() ? left_mouse_ : left_;
  const Bitmap& r = over_ && !right_mouse_.empty() ? right_mouse_ : right_;
  if (!l.empty()) canvas.Draw(l, 0, (Height() - l.height()) / 2);
  if (!r.empty()) canvas.Draw(r, Width() - r.width(), (Height() - r.height()) / 2);
  if (shown_.empty() || HostText() == nullptr) return;
  Rect box{l.width() + text_margin_, 0, Width() - r.width() - text_margin_, Height()};
  HAlign h = align_ == TAligmentPosition::apLeft    ? HAlign::kLeft
             : align_ == TAligmentPosition::apRight ? HAlign::kRight
                                                    : HAlign::kCenter;
  Canvas::Saved saved(canvas);
  canvas.IntersectClip(box);
  DrawTextAligned(canvas, *HostText(), GetFont(), over_ ? color_mouse_ : color_normal_, shown_, box,
                  h, VAlign::kCenter);
}

void WTSPLabelButton::MouseEnter() {
  over_ = true;
  Invalidate();
  Control::MouseEnter();
}

void WTSPLabelButton::MouseLeave() {
  over_ = false;
  Invalidate();
  Control::MouseLeave();
}

void WTSPLabelButton::Click() {
  if (!captions_.empty()) SetItemIndex(index_ + 1);
  Control::Click();
}

}  // namespace quillon::controls
