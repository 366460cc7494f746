#include "installer/controls/sp_label.h"

#include <algorithm>

#include "installer/ui/text_layout.h"

namespace quillon::controls {

using namespace ui;

TSPLabel::TSPLabel() { SetBounds(0, 0, 65, 13); }

void TSPLabel::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Rewrap();
  Invalidate();
}
void TSPLabel::SetAlignment(HAlign a) {
  alignment_ = a;
  Invalidate();
}
void TSPLabel::SetLayout(TTextLayout l) {
  layout_ = l;
  Invalidate();
}
void TSPLabel::SetWordWrap(bool on) {
  word_wrap_ = on;
  Rewrap();
  Invalidate();
}
void TSPLabel::SetAutoSize(bool on) {
  auto_size_ = on;
  Rewrap();
}
void TSPLabel::SetEllipsisPosition(TEllipsisPosition e) {
  ellipsis_ = e;
  Invalidate();
}
void TSPLabel::SetShowAccelChar(bool on) {
  show_accel_ = on;
  Rewrap();
  Invalidate();
}
void TSPLabel::SetTransparent(bool on) {
  transparent_ = on;
  Invalidate();
}
void TSPLabel::SetBackColor(Color c) {
  back_color_ = c;
  Invalidate();
}
void TSPLabel::SetFontColor(Color c) {
  Font f = GetFont();
  f.color = c;
  SetFont(f);
}

std::string TSPLabel::DisplayText() const {
  if (!show_accel_) return caption_;
  // "&&" is an ampersand; a single "&" marks the accelerator and is not shown.
  std::string out;
  for (std::size_t i = 0; i < caption_.size(); ++i) {
    if (caption_[i] == '&') {
      if (i + 1 < caption_.size() && caption_[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += caption_[i];
  }
  return out;
}

int TSPLabel::LineHeight() {
  return HostText() != nullptr ? std::max(1, HostText()->Metrics(GetFont()).line_height) : 1;
}

void TSPLabel::Rewrap() {
  if (HostText() == nullptr || sizing_) return;
  std::string text = DisplayText();
  if (word_wrap_) {
    lines_ = WrapText(*HostText(), GetFont(), text, Width());
  } else {
    lines_ = WrapText(*HostText(), GetFont(), text, 1 << 30);
  }
  if (auto_size_) {
    sizing_ = true;
    int lh = LineHeight();
    int w = Width();
    if (!word_wrap_) {
      w = 0;
      for (const std::string& l : lines_) w = std::max(w, HostText()->Width(GetFont(), l));
    }
    SetBounds(Left(), Top(), w, lh * int(lines_.size()));
    sizing_ = false;
  }
}

void TSPLabel::BoundsChanged(const Rect& old) {
  if (old.Width() != Width()) Rewrap();
}

int TSPLabel::LineCount() {
  Rewrap();
  return int(lines_.size());
}

int TSPLabel::ScrollRange() {
  int count = LineCount();
  int lh = LineHeight();
  if (lh * count > Height()) return count - Height() / lh;
  return 0;
}

void TSPLabel::SetScrollPosition(int position) {
  if (position >= 0 && position < int(lines_.size())) first_line_ = position;
  Invalidate();
}

void TSPLabel::Paint(Canvas& canvas) {
  if (!transparent_) canvas.Fill({0, 0, Width(), Height()}, back_color_);
  if (HostText() == nullptr) return;
  TextRenderer& text = *HostText();
  int lh = LineHeight();
  int total = lh * int(lines_.size());
  int y = 0;
  if (layout_ == TTextLayout::tlCenter) y = (Height() - total) / 2;
  if (layout_ == TTextLayout::tlBottom) y = Height() - total;
  y -= first_line_ * lh;
  // Wrapped text taller than the label shows whole lines only: a line cut in half would be
  // unreadable and run into whatever lies below.
  const bool whole_lines = word_wrap_ && total > Height();
  for (const std::string& line : lines_) {
    const bool shown_here =
        whole_lines ? y >= 0 && y + lh <= Height() : y + lh > 0 && y < Height();
    if (shown_here) {
      const std::string shown = ellipsis_ == TEllipsisPosition::epEndEllipsis
                                    ? EndEllipsis(text, GetFont(), line, Width())
                                    : line;
      DrawTextAligned(canvas, text, GetFont(), GetFont().color, shown, {0, y, Width(), y + lh},
                      alignment_, VAlign::kTop);
    }
    y += lh;
  }
}

void WTSPLabelColor::SetFontColor(Color c) {
  font_color_ = c;
  TSPLabel::SetFontColor(c);
}

void WTSPLabelColor::MouseEnter() {
  TSPLabel::SetFontColor(font_color_mouse_);
  Control::MouseEnter();
}

void WTSPLabelColor::MouseLeave() {
  TSPLabel::SetFontColor(font_color_);
  Control::MouseLeave();
}

}  // namespace quillon::controls
