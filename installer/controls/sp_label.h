#pragma once
#include <string>
#include <vector>

#include "installer/ui/control.h"

namespace quillon::controls {

enum class TTextLayout { tlTop, tlCenter, tlBottom };
enum class TEllipsisPosition { epNone, epEndEllipsis };

// A label as the platform draws one (alignment, layout, word wrap, ellipsis, accelerator
// character, transparency) whose wrapped text scrolls by whole lines.
class TSPLabel : public ui::Control {
 public:
  TSPLabel();

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  ui::HAlign Alignment() const { return alignment_; }
  void SetAlignment(ui::HAlign a);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout l);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool on);
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool on);
  TEllipsisPosition EllipsisPosition() const { return ellipsis_; }
  void SetEllipsisPosition(TEllipsisPosition e);
  bool ShowAccelChar() const { return show_accel_; }
  void SetShowAccelChar(bool on);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on);
  ui::Color BackColor() const { return back_color_; }
  void SetBackColor(ui::Color c);

  // Wraps the text at the label's width again and returns the number of lines.
  int LineCount();
  // Lines the text can scroll by: line count - height / line height when the text is taller
  // than the label, else 0.
  int ScrollRange();
  // Moves the text up by `position` lines when 0 <= position < line count; otherwise the
  // previous first line stays.
  void SetScrollPosition(int position);
  int FirstLine() const { return first_line_; }
  const std::vector<std::string>& WrappedLines() const { return lines_; }

  void Paint(ui::Canvas& canvas) override;
  void Publish(ui::PropertyTable& table) override;
  void SetFontColor(ui::Color c);
  ui::Color FontColor() const { return GetFont().color; }

 protected:
  void BoundsChanged(const ui::Rect& old) override;
  void Placed() override { Rewrap(); }
  void FontChanged() override { Rewrap(); }

 private:
  std::string DisplayText() const;
  void Rewrap();
  int LineHeight();

  std::string caption_;
  ui::HAlign alignment_ = ui::HAlign::kLeft;
  TTextLayout layout_ = TTextLayout::tlTop;
  bool word_wrap_ = false;
  bool auto_size_ = false;
  TEllipsisPosition ellipsis_ = TEllipsisPosition::epNone;
  bool show_accel_ = true;
  bool transparent_ = true;
  ui::Color back_color_ = ui::Rgb(240, 240, 240);
  std::vector<std::string> lines_;
  int first_line_ = 0;
  bool sizing_ = false;
};

// The skinned label: TSPLabel with its font colour published.
class WTSPLabel : public TSPLabel {
 public:
  void Publish(ui::PropertyTable& table) override;
};

// A label whose colour changes under the mouse.
class WTSPLabelColor : public TSPLabel {
 public:
  ui::Color GetFontColor() const { return font_color_; }
  // Also sets the font's colour.
  void SetFontColor(ui::Color c);
  ui::Color FontColorMouse() const { return font_color_mouse_; }
  void SetFontColorMouse(ui::Color c) { font_color_mouse_ = c; }
  void Publish(ui::PropertyTable& table) override;

  void MouseEnter() override;
  void MouseLeave() override;

 private:
  ui::Color font_color_ = ui::kBlack;
  ui::Color font_color_mouse_ = ui::kBlack;
};

}  // namespace quillon::controls
