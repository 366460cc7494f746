#include "installer/app/pages/main_pages.h"

#include "installer/app/pages/page_layout.h"
#include "installer/app/pages/page_pictures.h"
#include "installer/skin/skin_painter.h"
#include "installer/ui/edit_stop.h"

namespace quillon {

using namespace ui;
using namespace controls;
namespace pal = skin::palette;

namespace {

using namespace page_layout;

template <class L>
L* AddLabel(Surface& s, const char* name, const Rect& r, int size, bool bold, Color color) {
  auto* l = s.Add<L>();
  l->name = name;
  l->SetFont(WindowFont(size, bold, color));
  l->SetBounds(r.left, r.top, r.Width(), r.Height());
  l->SetShowAccelChar(false);
  l->drags_window = true;
  return l;
}

WTSPLabelColor* AddLink(Surface& s, const char* name, const Rect& r, int size) {
  auto* l = AddLabel<WTSPLabelColor>(s, name, r, size, false, pal::kAccent);
  l->SetFontColor(pal::kAccent);
  l->SetFontColorMouse(pal::kAccentHover);
  l->cursor = Cursor::kHand;
  l->drags_window = false;
  l->SetAutoSize(true);
  return l;
}

WTSPStechButton* AddButton(Surface& s, const skin::DefaultSkin& skin, const char* name,
                           bool primary, int x, int y, int width) {
  std::string kind = primary ? "btn_primary_" : "btn_secondary_";
  auto* b = s.Add<WTSPStechButton>();
  b->name = name;
  b->SetLeftPartButton(skin.Get(kind + "left"));
  b->SetCenterPartButton(skin.Get(kind + "center"));
  b->SetRightPartButton(skin.Get(kind + "right"));
  b->SetLeftPartButtonMouse(skin.Get(kind + "left_mouse"));
  b->SetCenterPartButtonMouse(skin.Get(kind + "center_mouse"));
  b->SetRightPartButtonMouse(skin.Get(kind + "right_mouse"));
  b->SetFont(WindowFont(13, primary, primary ? kWhite : pal::kText));
  b->SetFontColorNormal(primary ? kWhite : pal::kText);
  b->SetFontColorMouse(kWhite);
  b->SetLeftPartButtonDisable(skin.Get(kind + "left_disable"));
  b->SetCenterPartButtonDisable(skin.Get(kind + "center_disable"));
  b->SetRightPartButtonDisable(skin.Get(kind + "right_disable"));
  b->SetFontColorDisable(pal::kDisabledText);
  b->SetBounds(x, y, width, b->Height());
  b->cursor = Cursor::kHand;
  return b;
}

ImageControl* AddImage(Surface& s, const char* name, const Rect& r) {
  auto* i = s.Add<ImageControl>();
  i->name = name;
  i->SetBounds(r.left, r.top, r.Width(), r.Height());
  i->drags_window = true;
  return i;
}

void Call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

MainPages::MainPages(WindowSystem& windows, Form& form, const skin::DefaultSkin& skin)
    : windows_(windows), form_(form) {
  Build(skin);
}

MainPages::~MainPages() = default;

void MainPages::Build(const skin::DefaultSkin& skin) {
  Surface& s = surface();
  form_.SetClientSize(kClientSize);
  s.SetColor(pal::kBase);
  s.SetBackground(skin.Get("window_background"));
  // The narrow window keeps the background's right border (whatever picture a skin puts there).
  s.SetBackgroundEdge(2);

  // Header: the mod's name (the page's title later) and the language.
  imgModFrame = AddImage(s, "imgModFrame", kModFrame);
  lblModName = AddLabel<WTSPLabel>(s, "lblModName",
                                   {kModFrame.left + 4, kModFrame.top + 8, kModFrame.right - 4,
                                    kModFrame.top + 8 + 30},
                                   20, true, pal::kText);
  lblModName->SetEllipsisPosition(TEllipsisPosition::epEndEllipsis);
  imgLang = AddButton(s, skin, "imgLang", false, kClientSize.width - kMargin - 52, 14, 52);
  imgLang->SetFont(WindowFont(12, true, pal::kText));
  imgLang->OnClick = [this](Control&) { Call(events.OnLanguage); };
  imgLang->show_hint = true;

  // Description and its scroll bar; on the run's pages the log, on a panel.
  auto* log_back = AddImage(s, "imgLogBack", {kDescription.left - 8, kLogTop - 8, kMainRight + 6, kLogTop + kLogHeight + 8});
  log_back->SetPicture(PanelPicture(log_back->Width(), log_back->Height()));
  log_back->SetVisible(false);
  lblDescription = AddLabel<WTSPLabel>(
      s, "lblDescription",
      {kDescription.left, kDescription.top, kDescription.right - kSliderWidth - 8, kDescription.bottom}, 12,
      false, pal::kText);
  lblDescription->SetWordWrap(true);
  lblDescription->SetVisible(false);
  WTSPSlider1 = s.Add<WTSPSlider>();
  WTSPSlider1->name = "WTSPSlider1";
  WTSPSlider1->SetBounds(kDescription.right - kSliderWidth, kDescription.top, kSliderWidth,
                         kDescription.Height());
  WTSPSlider1->SetSliderImage(skin.Get("slider_track"));
  WTSPSlider1->SetSliderButton(skin.Get("slider_thumb"));
  WTSPSlider1->cursor = Cursor::kHand;
  WTSPSlider1->OnScroll = [this](WTSPSlider&, int position) {
    lblDescription->SetScrollPosition(position);
  };
  WTSPSlider1->SetVisible(false);

  // Author and uploader.
  auto* author_back = AddImage(s, "imgAutorBack", kAuthorFrame.Inflate(6));
  author_back->SetPicture(PanelPicture(kAuthorFrame.Width() + 12, kAuthorFrame.Height() + 12));
  imgAutorFrame = AddImage(s, "imgAutorFrame", kAuthorFrame);
  auto caption = [&](const char* name) {
    auto* l = AddLabel<WTSPLabel>(s, name, {kAuthorFrame.left, kAuthorFrame.top, kAuthorFrame.left + 40, kAuthorFrame.top + 18}, 12, false, pal::kMuted);
    l->SetAutoSize(true);
    l->SetVisible(false);
    return l;
  };
  auto text = [&](const char* name) {
    auto* l = AddLabel<WTSPLabel>(s, name, {kAuthorFrame.left, kAuthorFrame.top, kAuthorFrame.left + 40, kAuthorFrame.top + 18}, 12, true, pal::kText);
    l->SetAutoSize(true);
    l->SetVisible(false);
    return l;
  };
  lblAutorNameCaption = caption("lblAutorNameCaption");
  lblAutorName = text("lblAutorName");
  lblEmailCaption = caption("lblEmailCaption");
  lblEmailText = text("lblEmailText");
  lblWebCaption = caption("lblWebCaption");
  lblWebText = text("lblWebText");
  lblUploaderCaption = caption("lblUploaderCaption");
  lblUploaderCaption->SetTop(kAuthorFrame.bottom - 22);
  lblUploaderText = AddLink(s, "lblUploaderText", {kAuthorFrame.left, kAuthorFrame.bottom - 22, kAuthorFrame.left + 40, kAuthorFrame.bottom - 4}, 12);
  lblUploaderText->SetVisible(false);
  lblUploaderText->OnClick = [this](Control&) { Call(events.OnUploaderLink); };

  // The model-replacement block.
  imgReplaseModel = AddImage(s, "imgReplaseModel", kModelFrame);
  imgReplaseModel->SetPicture(PanelPicture(kModelFrame.Width(), kModelFrame.Height()));
  imgRPM = AddImage(s, "imgRPM", {kModelFrame.left + 8, kModelFrame.top + 8, kModelFrame.right - 8, kModelFrame.top + 80});
  imgRPM->SetCenter(true);
  imgRPM->SetProportional(true);
  lblNameReplaseModel = AddLabel<WTSPLabel>(s, "lblNameReplaseModel", {kModelFrame.left, kModelFrame.top + 86, kModelFrame.left + 40, kModelFrame.top + 104}, 12, false, pal::kMuted);
  lblNameReplaseModel->SetAutoSize(true);
  lblReplaseModelText = AddLabel<WTSPLabel>(s, "lblReplaseModelText", {kModelFrame.left, kModelFrame.top + 86, kModelFrame.left + 40, kModelFrame.top + 104}, 12, true, pal::kText);
  lblReplaseModelText->SetAutoSize(true);
  btnRPM = AddButton(s, skin, "btnRPM", false, kModelFrame.left + 40, kModelFrame.bottom - 8 - 36, kModelFrame.Width() - 80);
  btnRPM->SetFont(WindowFont(12, false, pal::kText));
  btnRPM->OnClick = [this](Control&) { Call(events.OnModelChange); };
  for (Control* c : std::initializer_list<Control*>{imgReplaseModel, imgRPM, lblNameReplaseModel, lblReplaseModelText, btnRPM})
    c->SetVisible(false);

  // The warning for packages the site's moderators have not checked.
  lblBublishedCaption = AddLabel<WTSPLabel>(s, "lblBublishedCaption", {kMargin, kWarningTop, kDescription.right, kWarningTop + 18}, 12, true, pal::kDanger);
  lblBublished = AddLabel<WTSPLabel>(s, "lblBublished", {kMargin, kWarningTop + 20, kDescription.right, kLineTop - 6}, 11, false, pal::kMuted);
  lblBublished->SetWordWrap(true);
  lblBublishedCaption->SetVisible(false);
  lblBublished->SetVisible(false);

  imgLine = AddImage(s, "imgLine", {kMargin, kLineTop, kMainRight, kLineTop + 1});
  imgLine->SetStretch(true);
  imgLine->SetPicture(skin.Get("separator"));

  // Install type, "Remember", the folder.
  lblTypeInstall = AddLabel<WTSPLabel>(s, "lblTypeInstall", {kMargin, kTypeTop + 3, kMargin + 40, kTypeTop + 21}, 12, false, pal::kMuted);
  lblTypeInstall->SetAutoSize(true);
  btnTypeInstall = s.Add<WTSPLabelButton>();
  btnTypeInstall->name = "btnTypeInstall";
  btnTypeInstall->SetBounds(200, kTypeTop, 190, 24);
  btnTypeInstall->SetLeftSkinButton(skin.Get("lb_left"));
  btnTypeInstall->SetRightSkinButton(skin.Get("lb_right"));
  btnTypeInstall->SetLeftSkinButtonMouse(skin.Get("lb_left_mouse"));
  btnTypeInstall->SetRightSkinButtonMouse(skin.Get("lb_right_mouse"));
  btnTypeInstall->SetFont(WindowFont(12, true, pal::kText));
  btnTypeInstall->SetFontColorNormal(pal::kText);
  btnTypeInstall->SetFontColorMouse(pal::kAccentHover);
  btnTypeInstall->cursor = Cursor::kHand;
  btnTypeInstall->OnClick = [this](Control&) { Call(events.OnTypeToggle); };
  chkSave = s.Add<WTSPCheckBox>();
  chkSave->name = "chkSave";
  chkSave->SetSkin(skin.Get("check_box"));
  chkSave->SetBounds(560, kTypeTop + 2, chkSave->Width(), chkSave->Height());
  chkSave->cursor = Cursor::kHand;
  chkSave->OnClick = [this](Control&) { Call(events.OnRememberToggle); };
  lblSave = AddLabel<WTSPLabelColor>(s, "lblSave", {588, kTypeTop + 3, 588 + 40, kTypeTop + 21}, 12, false, pal::kText);
  lblSave->SetFontColor(pal::kText);
  lblSave->SetFontColorMouse(kWhite);
  lblSave->SetAutoSize(true);
  lblSave->cursor = Cursor::kHand;
  lblSave->drags_window = false;
  lblSave->OnClick = [this](Control&) {
    chkSave->SetChecked(!chkSave->Checked());
    Call(events.OnRememberToggle);
  };

  lblPath = AddLabel<WTSPLabel>(s, "lblPath", {kMargin, kPathLabelTop, kMainRight, kPathLabelTop + 18}, 12, false, pal::kText);
  GamePathInner = AddImage(s, "GamePathInner", {kMargin, kPathTop, kMargin + 8, kPathTop + 8});
  GamePathInner->SetPicture(skin.Get("path_edit_inner"));
  GamePathInner->SetVisible(false);
  const Bitmap& frame = skin.Get("path_edit_background");
  imgPath = AddImage(s, "imgPath", Rect::FromSize(kMargin, kPathTop, kPathWidth, frame.height()));
  imgPath->SetPicture(WidenKeepingEnds(frame, kPathWidth, 12));
  path_edit_ = form_.CreateEdit();
  path_edit_->SetBounds(Rect::FromSize(kMargin + 10, kPathTop + (frame.height() - 18) / 2, kPathWidth - 20, 18));
  path_edit_->SetFont(WindowFont(12, false, pal::kText));
  path_edit_->SetBackground(GamePathInner->GetPicture().bitmap());
  path_edit_->OnChange = [this] { Call(events.OnPathChange); };
  path_edit_->OnClick = [this] { path_edit_->HideCaret(); };
  btnOpen = AddButton(s, skin, "btnOpen", false, kMargin + kPathWidth + 12, kPathTop - 2, kMainRight - (kMargin + kPathWidth + 12));
  btnOpen->OnClick = [this](Control&) { Call(events.OnBrowse); };

  // The run: progress, status, info and the links after a failure.
  pbInstall = s.Add<WTSPProgressPng>();
  pbInstall->name = "pbInstall";
  int bar_width = kMainRight - kMargin;
  pbInstall->SetBounds(kMargin, kProgressTop, bar_width, 16);
  pbInstall->SetBackgroundImage(WidenKeepingEnds(skin.Get("progress_background"), bar_width, 8));
  pbInstall->SetProgressImage(skin.Get("progress_fill"));
  pbInstall->SetDecorImage(skin.Get("progress_decor"));
  pbInstall->SetLeftRightMargin(4);
  pbInstall->SetTopBottomMargin(4);
  pbInstall->SetVisible(false);
  lblStatus = AddLabel<WTSPLabel>(s, "lblStatus", {kMargin, kStatusTop, kMainRight, kStatusTop + 20}, 13, true, pal::kText);
  lblStatus->SetVisible(false);
  lblInfo = AddLabel<WTSPLabel>(s, "lblInfo", {kMargin, kInfoTop, kMainRight, kLinksTop - 6}, 12, false, pal::kMuted);
  lblInfo->SetWordWrap(true);
  lblInfo->SetVisible(false);
  lblForum = AddLink(s, "lblForum", {kMargin, kLinksTop, kMargin + 40, kLinksTop + 18}, 12);
  lblForum->OnClick = [this](Control&) { Call(events.OnForumLink); };
  lblFeedback = AddLink(s, "lblFeedback", {kMargin + 120, kLinksTop, kMargin + 160, kLinksTop + 18}, 12);
  lblFeedback->OnClick = [this](Control&) { Call(events.OnFeedbackLink); };
  lblForum->SetVisible(false);
  lblFeedback->SetVisible(false);

  // The strip of screenshots and its scroll buttons, on a panel of their own.
  auto* strip_back = AddImage(s, "imgStripBack", {kStripLeft - 6, 74, kClientSize.width - 10, kButtonsTop - 8});
  strip_back->SetPicture(PanelPicture(strip_back->Width(), strip_back->Height()));
  SPImageScroll = s.Add<TSPImageScroll>();
  SPImageScroll->name = "SPImageScroll";
  // Square cells as wide as the strip: two pictures show at a time.
  constexpr int kCell = 220;
  const int strip_middle = (strip_back->Left() + strip_back->BoundsRect().right) / 2;
  SPImageScroll->SetBounds(strip_middle - kCell / 2, 80, kCell, 2 * kCell + 8);
  SPImageScroll->SetMaxImageHeight(kCell);
  SPImageScroll->SetSpaceImages(8);
  SPImageScroll->SetMargin(10);
  SPImageScroll->SetShadowPieces(skin.ShadowPieces());
  SPImageScroll->SetDrawShadow(true);
  SPImageScroll->cursor = Cursor::kHand;
  SPImageScroll->OnImageClick = [this](const Picture&, int index) {
    viewers_->Open(index);
    if (events.OnScreenshot) events.OnScreenshot(index);
  };
  btnUp = s.Add<WTSPImageButton>();
  btnUp->name = "btnUp";
  btnUp->SetSkinEnable(true);
  btnUp->SetSkinImage(skin.Get("ib_up"));
  btnUp->SetBounds(strip_middle - btnUp->Width() - 4, kButtonsTop + 2, btnUp->Width(), btnUp->Height());
  btnUp->cursor = Cursor::kHand;
  btnDown = s.Add<WTSPImageButton>();
  btnDown->name = "btnDown";
  btnDown->SetSkinEnable(true);
  btnDown->SetSkinImage(skin.Get("ib_down"));
  btnDown->SetBounds(strip_middle + 4, kButtonsTop + 2, btnDown->Width(), btnDown->Height());
  btnDown->cursor = Cursor::kHand;
  btnUp->OnClick = [this](Control&) {
    SPImageScroll->Scroll(-25);
    UpdateStripButtons();
  };
  btnDown->OnClick = [this](Control&) {
    SPImageScroll->Scroll(25);
    UpdateStripButtons();
  };

  // The bottom line: version and site, exit and install.
  lblVersion = AddLabel<WTSPLabel>(s, "lblVersion", {kMargin, kButtonsTop + 9, kMargin + 40, kButtonsTop + 27}, 11, false, pal::kMuted);
  lblVersion->SetAutoSize(true);
  lblVersion->SetCaption("Quillon 3.30 \xC2\xA9 2014");
  Label1 = AddLink(s, "Label1", {lblVersion->BoundsRect().right + 10, kButtonsTop + 9, lblVersion->BoundsRect().right + 50, kButtonsTop + 27}, 11);
  Label1->SetCaption("www.halvorn.com");
  Label1->OnClick = [this](Control&) { Call(events.OnVersionLink); };
  btnInstall = AddButton(s, skin, "btnInstall", true, kMainRight - 170, kButtonsTop, 170);
  btnInstall->OnClick = [this](Control&) { Call(events.OnInstall); };
  btnExit = AddButton(s, skin, "btnExit", false, kMainRight - 170 - 12 - 130, kButtonsTop, 130);
  btnExit->OnClick = [this](Control&) {
    btnExit->SetEnabled(false);
    if (!state_.Busy) viewers_->HideAll();
    Call(events.OnExit);
  };

  BuildOffers(skin);

  viewers_ = std::make_unique<ScreenshotViewers>(windows_, form_, skin, *SPImageScroll);
  viewers_->OnBringStripToFront = [this] {
    for (Control* c : std::initializer_list<Control*>{SPImageScroll, btnUp, btnDown}) surface().BringToFront(c);
  };

  // The wheel over the description or the info text moves the description's scroll bar.
  for (TSPLabel* l : {static_cast<TSPLabel*>(lblDescription), static_cast<TSPLabel*>(lblInfo)}) {
    l->OnMouseEnter = [this](Control&) { over_description_ = true; };
    l->OnMouseLeave = [this](Control&) { over_description_ = false; };
    l->OnMouseWheel = [this](Control&, int delta, int, int, int) {
      WheelOverDescription(delta);
      return true;
    };
  }
  // The log's menu, once the run has ended.
  lblDescription->OnMouseUp = [this](Control& c, MouseButton b, int, int x, int y) {
    if (b != MouseButton::kRight || !log_menu_) return;
    int chosen = form_.PopupMenu({{log_menu_caption_, true}}, form_.ClientToScreen({c.Left() + x, c.Top() + y}));
    if (chosen == 0) Call(events.OnLogCopy);
  };
  form_.OnMouseWheel = [this](int delta, Point) {
    if (over_description_) WheelOverDescription(delta);
  };
  SetUpKeyboard();
}

void MainPages::SetUpKeyboard() {
  // Top to bottom, left to right, as the page reads; the buttons of the bottom line last. The
  // path edit takes its turn through its frame, where its focus ring goes.
  auto* path_stop = surface().Add<ui::EditStop>(*path_edit_);
  path_stop->name = "edtGamePath";
  path_stop->SetBounds(imgPath->Left(), imgPath->Top(), imgPath->Width(), imgPath->Height());
  path_stop->SetCornerRadius(ui::CornerRadiusOf(imgPath->GetPicture().bitmap()));
  int order = 0;
  for (Control* c : std::initializer_list<Control*>{imgLang, lblUploaderText, btnRPM, btnTypeInstall, chkSave,
                                                    path_stop, btnOpen, chkCustomInstall, chkUserInstall})
    c->tab_order = order++;
  order = kOfferRowsTabOrder + 1;
  for (Control* c : std::initializer_list<Control*>{lblForum, lblFeedback, Label1, btnExit, btnInstall})
    c->tab_order = order++;
  surface().SetFocusColor(pal::kAccentHover);
  // Enter presses the page's default button: Next, Install or Finish as the page has it.
  form_.OnKeyDown = [this](int key) {
    if (key != kKeyEnter || !btnInstall->Visible() || !btnInstall->Enabled()) return false;
    btnInstall->Click();
    return true;
  };
}

void MainPages::WheelOverDescription(int delta) {
  if (!WTSPSlider1->Visible()) return;
  WTSPSlider1->SetPosition(WTSPSlider1->Position() + (delta < 0 ? 1 : -1));
}

void MainPages::SetWidth(int width) {
  form_.SetClientSize({width, kClientSize.height});
  imgLang->SetLeft(width - kMargin - imgLang->Width());
}

void MainPages::LockStrip() { SPImageScroll->LockUpdate(); }
void MainPages::AddScreenshot(const Picture& picture) { SPImageScroll->AddPicture(picture); }
void MainPages::UnlockStrip() { SPImageScroll->UnlockUpdate(); }

void MainPages::FitStrip() {
  bool any = SPImageScroll->rImagesCount() > 0;
  SPImageScroll->SetVisible(any);
  if (Control* back = surface().Find("imgStripBack")) back->SetVisible(any);
  if (!any) {
    btnUp->SetVisible(false);
    btnDown->SetVisible(false);
    SetWidth(kNarrowWidth);
    return;
  }
  SetWidth(kClientSize.width);
  UpdateStripButtons();
}

void MainPages::UpdateStripButtons() {
  btnUp->SetVisible(SPImageScroll->FindNext());
  btnDown->SetVisible(SPImageScroll->FindFirst());
}

void MainPages::ClearScreenshots() {
  SPImageScroll->Clear();
  if (Control* back = surface().Find("imgStripBack")) back->SetVisible(false);
  btnUp->SetVisible(false);
  btnDown->SetVisible(false);
}

void MainPages::SetPath(const std::string& path) { path_edit_->SetText(path); }

}  // namespace quillon
