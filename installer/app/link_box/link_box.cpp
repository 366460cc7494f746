#include "installer/app/link_box/link_box.h"

#include <algorithm>

#include "installer/app/package_components.h"
#include "installer/skin/skin_painter.h"
#include "installer/ui/canvas.h"
#include "installer/ui/text_layout.h"

namespace quillon {

using namespace ui;
using namespace controls;
namespace pal = skin::palette;

namespace {

constexpr int kTitleHeight = 30;
constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kButtonWidth = 88;
constexpr int kSpacing = 16;
// How much lower the message sits than in a plain box, so the link beside it lines up.
constexpr int kMessageDrop = 8;

constexpr int kReturn = 0x0D;
constexpr int kEscape = 0x1B;

Font BoxFont() { return WindowFont(12, false, pal::kText); }

WTSPLabel* AddLabel(Surface& s, const char* name, const std::string& caption, const Rect& r, const Font& font) {
  auto* l = s.Add<WTSPLabel>();
  l->name = name;
  l->SetFont(font);
  l->SetShowAccelChar(false);
  l->SetWordWrap(false);
  l->SetBounds(r.left, r.top, r.Width(), r.Height());
  l->SetCaption(caption);
  l->drags_window = true;
  return l;
}

}  // namespace

LinkBoxLayout LayOutLinkBox(TextRenderer& text, const Font& font, const LinkDialogTexts& texts,
                            int button_height) {
  LinkBoxLayout l;
  const int line = text.Metrics(font).line_height;
  const int message_width = text.Width(font, texts.message);
  const int link_width = text.Width(font, texts.link_text);
  const int trailer_width = text.Width(font, texts.trailer);
  const std::vector<std::string_view> link_chars = Utf8Characters(texts.link_text);
  const int gap = link_chars.empty() ? 0 : text.Width(font, link_chars.front());

  l.icon = Rect::FromSize(kMargin, kTitleHeight + kMargin, kIconSize, kIconSize);
  const int text_left = l.icon.right + kIconGap;
  const int plain_top = l.icon.top + (kIconSize - line) / 2;
  l.message = Rect::FromSize(text_left, plain_top + kMessageDrop, message_width, line);
  l.link = Rect::FromSize(l.message.right + gap, l.message.top, link_width, line);
  l.trailer = Rect::FromSize(l.link.right + gap, l.message.top, trailer_width, line);
  const int plain_width = std::max(text_left + message_width + kMargin, kButtonWidth + 2 * kMargin);
  const int width = plain_width + link_width + trailer_width;
  const int body_bottom = std::max(l.icon.bottom, l.message.bottom);
  l.button = Rect::FromSize((width - kButtonWidth) / 2, body_bottom + kSpacing, kButtonWidth, button_height);
  l.client = {width, l.button.bottom + kMargin};
  l.title = {0, 0, width, kTitleHeight};
  return l;
}

LinkBox::LinkBox(WindowSystem& windows, Form* owner, const skin::DefaultSkin& skin,
                 const LinkDialogTexts& texts)
    : texts_(texts) {
  const Font font = BoxFont();
  const Bitmap& button_center = skin.Get("btn_secondary_center");
  layout_ = LayOutLinkBox(windows.Text(), font, texts, button_center.height());

  FormOptions options;
  options.caption = texts.caption;
  options.client_size = layout_.client;
  options.owner = owner;
  options.center = true;
  options.drag_by_background = true;
  options.taskbar_button = owner == nullptr;
  form_ = windows.CreateForm(options);
  Surface& s = form_->GetSurface();

  Bitmap back(layout_.client.width, layout_.client.height, pal::kPanel);
  {
    Canvas c(back);
    c.Fill(layout_.title, pal::kRaised);
    c.Fill({0, layout_.title.bottom - 1, layout_.client.width, layout_.title.bottom}, pal::kBorder);
    c.Frame(back.rect(), pal::kBorder);
    c.Draw(skin.Get(texts.icon == PromptIcon::kWarning ? "icon_warning" : "icon_error"), layout_.icon.left,
           layout_.icon.top);
  }
  s.SetBackground(std::move(back));

  Font caption_font = font;
  caption_font.bold = true;
  lblCaption = AddLabel(s, "lblCaption", texts.caption,
                        {kMargin, 0, layout_.client.width - kMargin, kTitleHeight}, caption_font);
  lblCaption->SetLayout(TTextLayout::tlCenter);
  lblMessage = AddLabel(s, "lblMessage", texts.message, layout_.message, font);
  Font link_font = font;
  link_font.underline = true;
  link_font.color = pal::kAccent;
  lblLink = AddLabel(s, "lblLink", texts.link_text, layout_.link, link_font);
  lblLink->drags_window = false;
  lblLink->cursor = Cursor::kHand;
  lblLink->hint = texts.link_target;
  lblLink->show_hint = true;
  lblLink->OnClick = [this](Control&) {
    if (OnLink) OnLink(texts_.link_target);
  };
  lblTrailer = AddLabel(s, "lblTrailer", texts.trailer, layout_.trailer, font);

  btnOk = s.Add<WTSPStechButton>();
  btnOk->name = "btnOk";
  btnOk->SetLeftPartButton(skin.Get("btn_secondary_left"));
  btnOk->SetCenterPartButton(skin.Get("btn_secondary_center"));
  btnOk->SetRightPartButton(skin.Get("btn_secondary_right"));
  btnOk->SetLeftPartButtonMouse(skin.Get("btn_secondary_left_mouse"));
  btnOk->SetCenterPartButtonMouse(skin.Get("btn_secondary_center_mouse"));
  btnOk->SetRightPartButtonMouse(skin.Get("btn_secondary_right_mouse"));
  btnOk->SetFont(WindowFont(13, false, pal::kText));
  btnOk->SetFontColorNormal(pal::kText);
  btnOk->SetFontColorMouse(kWhite);
  btnOk->SetCaption("Ok");
  btnOk->SetBounds(layout_.button.left, layout_.button.top, layout_.button.Width(), layout_.button.Height());
  btnOk->cursor = Cursor::kHand;
  btnOk->OnClick = [this](Control&) { form_->Close(); };

  form_->OnKeyDown = [this](int key) {
    if (key != kReturn && key != kEscape) return false;
    form_->Close();
    return true;
  };
}

int LinkBox::ShowModal(const Rect& area) {
  form_->CenterOn(area);
  return form_->ShowModal();
}

void ShowLinkDialogsInBoxes(WindowSystem& windows, const skin::DefaultSkin& skin, Form& main, Form* picker,
                            PackageComponents& components) {
  auto show = [&windows, &skin, &main, picker](const LinkDialogTexts& texts,
                                               std::function<void(const std::string&)> on_link) {
    Form* owner = picker != nullptr && picker->Visible() ? picker : &main;
    LinkBox box(windows, owner, skin, texts);
    box.OnLink = std::move(on_link);
    box.ShowModal(main.ScreenBounds());
  };
  TWMReplaseModel& models = components.lblReplaseModel;
  models.OnShowLinkDialog = [show, &models](const LinkDialogTexts& texts) {
    show(texts, [&models](const std::string& target) { models.OnLink(target); });
  };
  TWMActionGTAInstallSA& import = components.WMActionGTAInstallSA1;
  import.OnShowLinkDialog = [show, &import](const LinkDialogTexts& texts) {
    show(texts, [&import](const std::string& target) { import.OnLink(target); });
  };
}

}  // namespace quillon
