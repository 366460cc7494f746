#include "installer/app/pages/main_pages.h"
#include "installer/app/pages/page_layout.h"
#include "installer/ui/text_layout.h"

// The welcome page's panels: the mod's name and description, the author and uploader lines and
// the model-replacement block, placed in their frames.
namespace quillon {

using namespace ui;
using namespace controls;
using namespace page_layout;

namespace {

// Shortens the label's text until `room` holds it: while it is too wide and longer than four
// characters the last character goes and the last three become dots. A shortened text keeps
// its full form as the hint.
void FitText(TSPLabel& label, const std::string& full, int room) {
  TextRenderer* text = label.Host() != nullptr ? &label.Host()->Text() : nullptr;
  label.SetCaption(full);
  label.hint.clear();
  label.show_hint = false;
  if (text == nullptr) return;
  std::vector<std::string_view> chars = Utf8Characters(full);
  std::string shown = full;
  bool shortened = false;
  while (text->Width(label.GetFont(), shown) > room && chars.size() > 4) {
    chars.pop_back();
    for (std::size_t i = chars.size() >= 3 ? chars.size() - 3 : 0; i < chars.size(); ++i)
      chars[i] = ".";
    shown.clear();
    for (std::string_view c : chars) shown += c;
    shortened = true;
  }
  if (shortened) {
    label.SetCaption(shown);
    label.hint = full;
    label.show_hint = true;
  }
}

// Where a caption and its text start: at the frame's left, or centred in it together.
int LineLeft(const Rect& frame, const TSPLabel& caption, const TSPLabel& text, bool center) {
  if (!center) return frame.left;
  return frame.left + (frame.Width() - (caption.Width() + text.Width())) / 2;
}

}  // namespace

void MainPages::ShowPanels(const DescriptionPanels& panels) {
  panels_ = panels;
  if (!texts_.title) lblModName->SetCaption(panels.mod_name);
  lblModName->hint.clear();
  lblModName->show_hint = false;
  TextRenderer& text = surface().Text();
  if (text.Width(lblModName->GetFont(), panels.mod_name) > lblModName->Width() &&
      CharacterCount(panels.mod_name) > 4) {
    lblModName->hint = panels.mod_name;
    lblModName->show_hint = true;
  }
  // On the run's pages the description's place holds the log: a language change there keeps it.
  const Page page = PageFor(state_);
  const bool description_shown = page == Page::kWelcome || page == Page::kOffers;
  if (description_shown) {
    lblDescription->SetCaption(panels.description);
    lblDescription->SetScrollPosition(0);
  }
  lblAutorNameCaption->SetCaption(panels.autor_caption);
  lblEmailCaption->SetCaption(panels.email_caption);
  lblWebCaption->SetCaption(panels.web_caption);
  lblUploaderCaption->SetCaption(panels.uploader_caption);
  Refresh();
  if (description_shown) WTSPSlider1->SetPosition(0);
}

void MainPages::LayoutAuthorPanel() {
  const Rect frame = imgAutorFrame->BoundsRect();
  int y = frame.top;
  struct Line {
    TSPLabel* caption;
    TSPLabel* text;
    const std::string* value;
  };
  for (const Line& line : {Line{lblAutorNameCaption, lblAutorName, &panels_.autor_name},
                           Line{lblEmailCaption, lblEmailText, &panels_.email},
                           Line{lblWebCaption, lblWebText, &panels_.web}}) {
    if (!line.caption->Visible()) continue;
    FitText(*line.text, *line.value,
            frame.Width() - line.caption->Width() - panels_.left_first_label);
    line.caption->SetTop(y + panels_.top_first_label);
    line.caption->SetLeft(LineLeft(frame, *line.caption, *line.text, panels_.author_labels_center));
    line.text->SetTop(y + panels_.top_first_label);
    line.text->SetLeft(line.caption->BoundsRect().right + 4);
    y += line.caption->Height();
  }
}

void MainPages::LayoutUploader() {
  if (!lblUploaderCaption->Visible()) return;
  const Rect frame = imgAutorFrame->BoundsRect();
  FitText(*lblUploaderText, panels_.uploader_name, frame.Width() - lblUploaderCaption->Width());
  lblUploaderCaption->SetLeft(
      LineLeft(frame, *lblUploaderCaption, *lblUploaderText, panels_.uploader_labels_center));
  lblUploaderText->SetTop(lblUploaderCaption->Top());
  lblUploaderText->SetLeft(lblUploaderCaption->BoundsRect().right + 4);
}

void MainPages::ShowModelBlock(const ModelBlock& block) {
  model_block_ = block.visible;
  model_button_ = block.show_change_button;
  imgRPM->SetPicture(block.picture);
  lblNameReplaseModel->SetCaption(block.caption);
  model_name_ = block.model_name;
  lblReplaseModelText->SetCaption(block.model_name);
  btnRPM->SetCaption(block.change_caption);
  Refresh();
}

void MainPages::HideModelBlock() {
  model_block_ = false;
  lblModName->show_hint = false;
  line_ = false;
  Refresh();
}

void MainPages::LayoutModelBlock() {
  const Rect frame = imgReplaseModel->BoundsRect();
  const int inner = frame.Width() - 16;
  FitText(*lblReplaseModelText, model_name_, inner - lblNameReplaseModel->Width());
  int both = lblNameReplaseModel->Width() + 4 + lblReplaseModelText->Width();
  lblNameReplaseModel->SetLeft(frame.left + frame.Width() / 2 - both / 2);
  lblReplaseModelText->SetTop(lblNameReplaseModel->Top());
  lblReplaseModelText->SetLeft(lblNameReplaseModel->BoundsRect().right + 4);
}

}  // namespace quillon
