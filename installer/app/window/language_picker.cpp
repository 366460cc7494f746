#include "installer/app/window/language_picker.h"

#include <algorithm>

#include "installer/app/lang/flags.h"
#include "installer/controls/sp_label.h"
#include "installer/ui/image_control.h"

namespace quillon {
namespace {

constexpr int kMargin = 8;
constexpr int kGap = 8;  // between a flag and its label

// The picker's two one-pixel frames.
class FrameControl : public ui::Control {
 public:
  explicit FrameControl(ui::Color color) : color_(color) {}
  void Paint(ui::Canvas& canvas) override {
    const ui::Rect outer{0, 0, Width(), Height()};
    canvas.Frame(outer, color_);
    canvas.Frame(ui::Rect{1, 1, Width() - 1, Height() - 1}, color_);
  }
  bool HitTest(ui::Point) const override { return false; }

 private:
  ui::Color color_;
};

}  // namespace

TfrmLanguage::TfrmLanguage(ui::WindowSystem& windows, TmiLangManager& languages, ui::Color frame,
                           ui::Form* owner)
    : languages_(languages) {
  ui::FormOptions options;
  options.caption = "Quillon 3.0";
  options.center = true;
  options.taskbar_button = owner == nullptr;
  options.owner = owner;
  options.topmost = owner == nullptr;
  form_ = windows.CreateForm(options);
  ui::Surface& surface = form_->GetSurface();
  surface.SetColor(kBackground);

  const std::vector<const TmiLang*> entries = languages.Languages();
  ui::Font font;
  font.color = kTextColor;
  int label_width = 0;
  for (const TmiLang* entry : entries) {
    label_width = std::max(label_width, windows.Text().Width(font, entry->LangLabel()));
  }
  label_width += 4;
  const int label_left = kMargin + kFlagWidth + kGap;
  const ui::Size size{label_left + label_width + kMargin,
                      4 + static_cast<int>(entries.size()) * (kRowHeight + 4)};

  for (std::size_t row = 0; row < entries.size(); ++row) {
    const std::string code = entries[row]->LangName();
    const int top = 4 + static_cast<int>(row) * kRowHeight;
    auto* flag = surface.Add<ui::ImageControl>();
    flag->SetBounds(kMargin, top, kFlagWidth, kRowHeight);
    flag->SetStretch(true);
    flag->SetCenter(true);
    flag->SetPicture(entries[row]->LangImage());
    flag->cursor = ui::Cursor::kHand;
    flag->OnClick = [this, code](ui::Control&) { Pick(code); };
    flags_.push_back(flag);

    auto* label = surface.Add<controls::TSPLabel>();
    label->SetBounds(label_left, top, label_width, kRowHeight);
    label->SetFont(font);
    label->SetAlignment(ui::HAlign::kCenter);
    label->SetLayout(controls::TTextLayout::tlCenter);
    label->SetTransparent(true);
    label->SetCaption(entries[row]->LangLabel());
    label->cursor = ui::Cursor::kHand;
    label->OnClick = [this, code](ui::Control&) { Pick(code); };
    label->tab_order = static_cast<int>(row);
    labels_.push_back(label);
  }
  auto* frame_control = surface.Add<FrameControl>(frame);
  frame_control->SetBounds(0, 0, size.width, size.height);
  form_->SetClientSize(size);
  // Tab walks the languages, Space or Enter picks the one with the focus, Esc keeps the current one.
  surface.SetFocusColor(kTextColor);
  form_->OnKeyDown = [this](int key) {
    if (key != ui::kKeyEscape) return false;
    form_->Close();
    return true;
  };
}

TfrmLanguage::~TfrmLanguage() = default;

void TfrmLanguage::Pick(const std::string& code) {
  picked_ = languages_.ChangeLanguage(code) || picked_;
  form_->Close();
}

bool TfrmLanguage::Choose(const ui::Rect& area) {
  picked_ = false;
  form_->CenterOn(area);
  form_->ShowModal();
  return picked_;
}

}  // namespace quillon
