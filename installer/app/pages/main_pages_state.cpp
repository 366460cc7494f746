#include <algorithm>

#include "installer/app/pages/main_pages.h"
#include "installer/app/pages/page_layout.h"
#include "installer/app/pages/page_pictures.h"
#include "installer/skin/skin_painter.h"

// What each page shows: the window's texts, the visible controls per page and role, the run's
// progress and log.
namespace quillon {

using namespace ui;
using namespace controls;
using namespace page_layout;
namespace pal = skin::palette;

MainPages::Page MainPages::PageFor(const WindowRunState& state) const {
  if (state.Stage <= 0) return Page::kWelcome;
  if (state.Stage == 1)
    return state.OffersShown && state.role == WindowRole::kInstaller ? Page::kOffers : Page::kWelcome;
  if (state.Stage == 2) return Page::kRun;
  return Page::kFinish;
}

void MainPages::ApplyTexts(const MainWindowTexts& texts) {
  texts_ = texts;
  lblPath->SetCaption(texts.path_label);
  lblModName->SetCaption(texts.title ? *texts.title : panels_.mod_name);
  lblStatus->SetCaption(texts.status);
  lblStatus->SetFontColor(texts.status_color ? *texts.status_color : pal::kText);
  lblInfo->SetCaption(texts.info);
  lblForum->SetCaption(texts.forum_link);
  lblFeedback->SetCaption(texts.feedback_link);
  lblFeedback->SetLeft(lblForum->BoundsRect().right + 24);
  btnInstall->SetCaption(texts.install_button);
  btnExit->SetCaption(texts.exit_button);
  btnOpen->SetCaption(texts.browse_button);
  lblSave->SetCaption(texts.remember);
  lblTypeInstall->SetCaption(texts.install_type_caption);
  btnTypeInstall->SetLeft(lblTypeInstall->BoundsRect().right + 10);
  std::vector<std::string> captions{texts.install_type_captions[0], texts.install_type_captions[1]};
  if (btnTypeInstall->CaptionList() != captions) btnTypeInstall->SetCaptionList(captions);
  if (btnTypeInstall->ItemIndex() != texts.install_type_index)
    btnTypeInstall->SetItemIndex(texts.install_type_index);
  lblCustomInstall->SetCaption(texts.full_install);
  lblUserInstall->SetCaption(texts.custom_install);
  lblToolBar->SetCaption(texts.toolbar);
  lblMoreInfo->SetCaption(texts.more_info);
  lblFavorite->SetCaption(texts.favourites);
  lblShorcut->SetCaption(texts.desktop_shortcut);
  // The legacy labels sit right of their boxes, the "more info" link right of its label.
  for (auto [box, label] : {std::pair<Control*, Control*>{chkToolBar, lblToolBar},
                            {chkFavorite, lblFavorite}, {chkShorcut, lblShorcut}})
    label->SetLeft(box->BoundsRect().right + 6);
  lblMoreInfo->SetLeft(lblToolBar->BoundsRect().right + 6);
  imgLang->SetCaption(texts.language_button);
  imgLang->hint = texts.language_hint;
  lblBublished->SetCaption(texts.warning);
  lblBublishedCaption->SetCaption(texts.warning_caption);
  Refresh();
}

void MainPages::ShowStage(const WindowRunState& state) {
  state_ = state;
  Refresh();
}

void MainPages::SetInfoLowered(bool lowered) {
  info_lowered_ = lowered;
  lblInfo->SetTop(kInfoTop + (lowered ? 10 : 0));
}

void MainPages::Refresh() {
  const Page page = PageFor(state_);
  const bool welcome = page == Page::kWelcome;
  const bool installer = state_.role == WindowRole::kInstaller;
  const bool run_or_finish = page == Page::kRun || page == Page::kFinish;

  // The title: the mod's name on the welcome page, the page's title after it.
  if (welcome && !texts_.title) {
    lblModName->SetLeft(kModFrame.left + 4);
  } else {
    lblModName->SetLeft(kDescription.left);
    lblModName->show_hint = false;
  }

  // Setup controls.
  for (Control* c : std::initializer_list<Control*>{lblTypeInstall, btnTypeInstall, chkSave, lblSave})
    c->SetVisible(welcome && installer);
  lblPath->SetVisible(welcome);
  imgPath->SetVisible(welcome && path_controls_);
  btnOpen->SetVisible(welcome && path_controls_);
  path_edit_->SetVisible(welcome && path_controls_);
  btnTypeInstall->SetEnabled(!state_.Busy);
  chkSave->SetEnabled(!state_.Busy);
  lblSave->SetEnabled(!state_.Busy);

  // Panels of the welcome page.
  const bool panels = welcome && !state_.Failed;
  lblAutorNameCaption->SetVisible(panels && !panels_.autor_name.empty());
  lblAutorName->SetVisible(lblAutorNameCaption->Visible());
  lblEmailCaption->SetVisible(panels && !panels_.email.empty());
  lblEmailText->SetVisible(lblEmailCaption->Visible());
  lblWebCaption->SetVisible(panels && !panels_.web.empty());
  lblWebText->SetVisible(lblWebCaption->Visible());
  lblUploaderCaption->SetVisible(panels && !panels_.uploader_name.empty());
  lblUploaderText->SetVisible(lblUploaderCaption->Visible());
  const bool any_author = lblAutorName->Visible() || lblEmailText->Visible() ||
                          lblWebText->Visible() || lblUploaderText->Visible();
  imgAutorFrame->SetVisible(any_author);
  LayoutAuthorPanel();
  LayoutUploader();
  FitAuthorBack(any_author);

  const bool model = welcome && model_block_;
  for (Control* c : std::initializer_list<Control*>{imgReplaseModel, imgRPM, lblNameReplaseModel, lblReplaseModelText})
    c->SetVisible(model);
  btnRPM->SetVisible(model && model_button_);
  if (model) LayoutModelBlock();
  imgLine->SetVisible(welcome && line_);

  lblBublished->SetVisible(welcome && texts_.show_warning);
  lblBublishedCaption->SetVisible(lblBublished->Visible());

  // The description, or the log in its place on the run and finish pages.
  if (run_or_finish) {
    // The description gives way to the log: empty until the run's first line.
    if (!log_view_) {
      log_view_ = true;
      lblDescription->SetCaption("");
      lblDescription->SetScrollPosition(0);
    }
    lblDescription->SetBounds(kDescription.left, kLogTop, kMainRight - kDescription.left - kSliderWidth - 8,
                              kLogHeight);
    WTSPSlider1->SetBounds(kMainRight - kSliderWidth, kLogTop, kSliderWidth, kLogHeight);
    lblDescription->SetFont([&] { Font f = lblDescription->GetFont(); f.size = 11; f.color = pal::kMuted; return f; }());
    lblDescription->SetVisible(true);
  } else {
    lblDescription->SetVisible(welcome && !panels_.description.empty() && !state_.Failed);
  }
  FitDescriptionSlider();
  if (Control* back = surface().Find("imgLogBack")) back->SetVisible(run_or_finish);

  // Run and finish.
  pbInstall->SetVisible(run_or_finish);
  lblStatus->SetVisible(run_or_finish);
  lblInfo->SetVisible(page == Page::kFinish);
  lblForum->SetVisible(page == Page::kFinish && texts_.show_links);
  lblFeedback->SetVisible(lblForum->Visible());
  // The links follow the info text's last line.
  const int info_bottom = lblInfo->Top() + lblInfo->LineCount() * surface().Text().Metrics(lblInfo->GetFont()).line_height;
  lblForum->SetTop(info_bottom + 8);
  lblFeedback->SetTop(info_bottom + 8);

  // Offers.
  const bool offers = page == Page::kOffers;
  if (offers && !offers_prepared_) PrepareOffers();
  for (Control* c : std::initializer_list<Control*>{chkCustomInstall, lblCustomInstall, chkUserInstall, lblUserInstall})
    c->SetVisible(offers);
  for (const TchkItem& row : offer_rows_) {
    row.box->SetVisible(offers && row.shown && !row.fixed);
    row.label->SetVisible(row.box->Visible());
  }

  // Buttons.
  btnInstall->SetVisible(page != Page::kRun);
  btnInstall->SetEnabled(!state_.Busy);
  btnExit->SetEnabled(!state_.Busy);
}

void MainPages::FitAuthorBack(bool shown) {
  Control* back = surface().Find("imgAutorBack");
  if (back == nullptr) return;
  back->SetVisible(shown);
  if (!shown) return;
  int bottom = imgAutorFrame->Top();
  for (Control* c : std::initializer_list<Control*>{lblAutorName, lblEmailText, lblWebText, lblUploaderText})
    if (c->Visible()) bottom = std::max(bottom, c->BoundsRect().bottom);
  const Rect r{imgAutorFrame->Left() - 6, imgAutorFrame->Top() - 6, imgAutorFrame->BoundsRect().right + 6, bottom + 8};
  if (r != back->BoundsRect()) {
    back->SetBounds(r.left, r.top, r.Width(), r.Height());
    static_cast<ImageControl*>(back)->SetPicture(PanelPicture(r.Width(), r.Height()));
  }
}

void MainPages::SetPathControlsVisible(bool visible) {
  path_controls_ = visible;
  Refresh();
}

void MainPages::SetProgress(int position) { pbInstall->SetPosition(std::clamp(position, 0, 100)); }
int MainPages::Progress() const { return pbInstall->Position(); }

void MainPages::FitDescriptionSlider() {
  int range = lblDescription->ScrollRange();
  WTSPSlider1->SetMax(range);
  WTSPSlider1->SetVisible(range != 0 && lblDescription->Visible());
}

void MainPages::SetLog(const std::string& text) {
  log_view_ = true;
  lblDescription->SetCaption(text);
  if (!state_.Done) FitDescriptionSlider();
  WTSPSlider1->SetPosition(WTSPSlider1->Max());
}

void MainPages::EnableLogMenu(const std::string& caption) {
  log_menu_ = true;
  log_menu_caption_ = caption;
}

}  // namespace quillon
