#pragma once
#include <functional>
#include <string>
#include <vector>

#include "installer/app/pages/screenshot_viewer.h"
#include "installer/app/window/run_state.h"
#include "installer/app/window/window_texts_by_state.h"
#include "installer/controls/check_box.h"
#include "installer/controls/image_button.h"
#include "installer/controls/image_scroll.h"
#include "installer/controls/label_button.h"
#include "installer/controls/progress_png.h"
#include "installer/controls/slider.h"
#include "installer/controls/sp_label.h"
#include "installer/controls/stech_button.h"
#include "installer/skin/default_skin.h"
#include "installer/ui/image_control.h"
#include "installer/ui/picture.h"
#include "installer/ui/window_system.h"

namespace quillon {

// What the welcome page's description panels show, already in the current language. Empty
// values leave their lines hidden.
struct DescriptionPanels {
  std::string mod_name;
  std::string description;
  std::string autor_caption, autor_name;
  std::string email_caption, email;
  std::string web_caption, web;
  std::string uploader_caption, uploader_name;
  // The panels' layout: the author lines' offsets inside the frame (4..30) and whether each
  // panel centres its lines in the frame.
  int top_first_label = 4, left_first_label = 4;
  bool author_labels_center = false, uploader_labels_center = false;
};

// The model-replacement block of the welcome page: the chosen model's picture, "Replaces:" and
// its name, and the button that opens the picker.
struct ModelBlock {
  bool visible = false;
  ui::Bitmap picture;
  std::string caption;
  std::string model_name;
  bool show_change_button = false;
  std::string change_caption;
};

// What the user does on the main window; the owner decides what follows.
struct MainPagesEvents {
  std::function<void()> OnInstall;       // btnInstall
  std::function<void()> OnExit;          // btnExit
  std::function<void()> OnTypeToggle;    // btnTypeInstall (after it stepped to its next caption)
  std::function<void()> OnRememberToggle;
  std::function<void()> OnBrowse;        // btnOpen
  std::function<void()> OnLanguage;      // imgLang
  std::function<void()> OnVersionLink;   // Label1
  std::function<void()> OnUploaderLink;  // lblUploaderText
  std::function<void()> OnForumLink, OnFeedbackLink;
  std::function<void()> OnModelChange;   // btnRPM
  std::function<void()> OnPathChange;    // every change of the path edit's text
  std::function<void()> OnLogCopy;       // the log view's menu item was chosen
  // A click on a picture of the strip (after the pages opened it in a viewer).
  std::function<void(int index)> OnScreenshot;
};

// The visual half of the main window: every control of its pages on one form, with the names
// the window's logic knows them by, laid out in a 1095 x 601 client (811 wide without
// screenshots). It shows what it is told: texts by language and page come from
// ComposeWindowTexts, visibility from the run state. It draws the same natively (previews,
// tests) as in the Windows program.
class MainPages {
 public:
  static constexpr ui::Size kClientSize{1095, 601};
  static constexpr int kNarrowWidth = 811;
  // The log view's height on the run and finish pages.
  static constexpr int kLogHeight = 195;

  MainPages(ui::WindowSystem& windows, ui::Form& form, const skin::DefaultSkin& skin);
  ~MainPages();
  MainPages(const MainPages&) = delete;
  MainPages& operator=(const MainPages&) = delete;

  MainPagesEvents events;

  // --- welcome page content -------------------------------------------------------------------
  void ShowPanels(const DescriptionPanels& panels);
  void ShowModelBlock(const ModelBlock& block);
  // Hides the model block and the separator above the setup controls and drops the name's hint
  // (the first press of install).
  void HideModelBlock();
  // The strip: pictures are added while it is locked; FitStrip then hides it and narrows the
  // window to kNarrowWidth when it holds none, else shows each scroll button only while the
  // strip can scroll that way.
  void LockStrip();
  void AddScreenshot(const ui::Picture& picture);
  void UnlockStrip();
  void FitStrip();
  // After an action error: the strip loses its pictures.
  void ClearScreenshots();

  // --- texts and pages ------------------------------------------------------------------------
  // Every text of the window (a language change, or the window applying the language again).
  void ApplyTexts(const MainWindowTexts& texts);
  // Which controls show for the page and role of `state`: welcome (0), offers (1), run (2 while
  // busy or before the finish page), finish page (3). Also enables the buttons by Busy.
  void ShowStage(const WindowRunState& state);
  // The finish page's info text sits 10 pixels lower after a successful run.
  void SetInfoLowered(bool lowered);

  // --- run ------------------------------------------------------------------------------------
  void SetProgress(int position);
  int Progress() const;
  // The log view's text; its scroll bar follows the text's range and moves to the end.
  void SetLog(const std::string& text);
  // After the run the log view offers "copy to clipboard" on a right click (caption given).
  void EnableLogMenu(const std::string& caption);
  const std::string& LogMenuCaption() const { return log_menu_caption_; }
  bool LogMenuEnabled() const { return log_menu_; }
  // Whether the welcome page's model block shows (until the first press of install).
  bool ModelBlockShown() const { return model_block_; }

  // --- offers page ----------------------------------------------------------------------------
  // One offer of the partner kit: its check box and label. Fixed rows (offers never made) stay
  // hidden; `shown` is false for a row there was no room for.
  struct TchkItem {
    controls::WTSPCheckBox* box = nullptr;
    controls::WTSPLabelColor* label = nullptr;
    bool fixed = false;
    bool shown = false;
  };
  // Adds a row below the last one. False when it would reach into the buttons: the row stays
  // hidden and the rest of that offer is to be left out.
  bool AddOfferRow(const std::string& title, bool fixed);
  const std::vector<TchkItem>& OfferRows() const { return offer_rows_; }
  // Whether any row is shown (the window then has an offers page).
  bool AnyOfferShown() const;
  // Each row's choice, in row order.
  std::vector<bool> OfferChoices() const;
  // Full installation (every offer) or the user's own choice.
  bool FullInstall() const { return chkCustomInstall->Checked(); }
  void SetFullInstall(bool full);

  // --- setup controls -------------------------------------------------------------------------
  ui::Edit& PathEdit() { return *path_edit_; }
  // The font the path is written in (the label above the edit's).
  const ui::Font& PathFont() const { return lblPath->GetFont(); }
  std::string Path() const { return path_edit_->Text(); }
  void SetPath(const std::string& path);
  bool Remember() const { return chkSave->Checked(); }
  void SetRemember(bool checked) { chkSave->SetChecked(checked); }
  // In the uninstaller role the path's controls can go (the game was found): the label above
  // them stays.
  void SetPathControlsVisible(bool visible);
  // Moving the description's scroll bar by wheel notches while the pointer is over the
  // description or the info text.
  bool OverDescription() const { return over_description_; }

  // The two screenshot viewers: a click on the strip opens its picture, exit (when not busy)
  // hides them.
  ScreenshotViewers& Viewers() { return *viewers_; }

  ui::Form& form() { return form_; }
  ui::Surface& surface() { return form_.GetSurface(); }

 private:
  enum class Page { kWelcome, kOffers, kRun, kFinish };
  Page PageFor(const WindowRunState& state) const;
  void Build(const skin::DefaultSkin& skin);
  void BuildOffers(const skin::DefaultSkin& skin);
  // The rows as the offers page opens: fixed ones unchecked and hidden, the others checked.
  void PrepareOffers();
  void StyleOfferRows();
  // Visibility, places and enabled states from the last state and texts.
  void Refresh();
  void LayoutAuthorPanel();
  void LayoutUploader();
  void LayoutModelBlock();
  void FitDescriptionSlider();
  // The panel behind the author lines ends below the last line shown.
  void FitAuthorBack(bool shown);
  void SetWidth(int width);
  void UpdateStripButtons();
  void WheelOverDescription(int delta);
  // The keyboard: the Tab order of the controls a player presses, Enter for the page's default
  // button.
  void SetUpKeyboard();
  static constexpr int kOfferRowsTabOrder = 9;

  // The controls, named as skins and the window's logic know them (tests and skins reach them
  // through the surface by these names). Only the pages change them, so what shows always
  // follows the last state and texts.
  ui::ImageControl* imgModFrame = nullptr;
  controls::WTSPLabel* lblModName = nullptr;
  controls::WTSPLabel* lblDescription = nullptr;
  controls::WTSPSlider* WTSPSlider1 = nullptr;
  ui::ImageControl* imgAutorFrame = nullptr;
  controls::WTSPLabel* lblAutorNameCaption = nullptr;
  controls::WTSPLabel* lblAutorName = nullptr;
  controls::WTSPLabel* lblEmailCaption = nullptr;
  controls::WTSPLabel* lblEmailText = nullptr;
  controls::WTSPLabel* lblWebCaption = nullptr;
  controls::WTSPLabel* lblWebText = nullptr;
  controls::WTSPLabel* lblUploaderCaption = nullptr;
  controls::WTSPLabelColor* lblUploaderText = nullptr;
  ui::ImageControl* imgReplaseModel = nullptr;
  ui::ImageControl* imgRPM = nullptr;
  controls::WTSPLabel* lblNameReplaseModel = nullptr;
  controls::WTSPLabel* lblReplaseModelText = nullptr;
  controls::WTSPStechButton* btnRPM = nullptr;
  controls::WTSPLabel* lblBublishedCaption = nullptr;
  controls::WTSPLabel* lblBublished = nullptr;
  ui::ImageControl* imgLine = nullptr;
  controls::WTSPLabel* lblTypeInstall = nullptr;
  controls::WTSPLabelButton* btnTypeInstall = nullptr;
  controls::WTSPCheckBox* chkSave = nullptr;
  controls::WTSPLabelColor* lblSave = nullptr;
  controls::WTSPLabel* lblPath = nullptr;
  ui::ImageControl* GamePathInner = nullptr;  // hidden: the edit's pattern
  ui::ImageControl* imgPath = nullptr;        // the frame behind the edit
  controls::WTSPStechButton* btnOpen = nullptr;
  controls::TSPImageScroll* SPImageScroll = nullptr;
  controls::WTSPImageButton* btnUp = nullptr;
  controls::WTSPImageButton* btnDown = nullptr;
  controls::WTSPProgressPng* pbInstall = nullptr;
  controls::WTSPLabel* lblStatus = nullptr;
  controls::WTSPLabel* lblInfo = nullptr;
  controls::WTSPLabelColor* lblForum = nullptr;
  controls::WTSPLabelColor* lblFeedback = nullptr;
  controls::WTSPStechButton* btnInstall = nullptr;
  controls::WTSPStechButton* btnExit = nullptr;
  controls::WTSPStechButton* imgLang = nullptr;
  controls::WTSPLabel* lblVersion = nullptr;
  controls::WTSPLabelColor* Label1 = nullptr;
  // The offers page: full installation (checked at first) and the user's choice, a radio pair.
  controls::WTSPCheckBox* chkCustomInstall = nullptr;
  controls::WTSPLabelColor* lblCustomInstall = nullptr;
  controls::WTSPCheckBox* chkUserInstall = nullptr;
  controls::WTSPLabelColor* lblUserInstall = nullptr;
  // Legacy offers that stay hidden: toolbar (with its "more info" link), favourites, shortcut.
  controls::WTSPCheckBox* chkToolBar = nullptr;
  controls::WTSPLabelColor* lblToolBar = nullptr;
  controls::WTSPLabelColor* lblMoreInfo = nullptr;
  controls::WTSPCheckBox* chkFavorite = nullptr;
  controls::WTSPLabelColor* lblFavorite = nullptr;
  controls::WTSPCheckBox* chkShorcut = nullptr;
  controls::WTSPLabelColor* lblShorcut = nullptr;

  ui::WindowSystem& windows_;
  ui::Form& form_;
  ui::Edit* path_edit_ = nullptr;
  std::unique_ptr<ScreenshotViewers> viewers_;
  WindowRunState state_;
  MainWindowTexts texts_;
  DescriptionPanels panels_;
  bool model_block_ = false;
  bool model_button_ = false;
  std::string model_name_;
  bool line_ = true;
  bool path_controls_ = true;
  bool over_description_ = false;
  bool log_menu_ = false;
  bool log_view_ = false;  // the description's place shows the log
  std::string log_menu_caption_;
  bool info_lowered_ = false;
  std::vector<TchkItem> offer_rows_;
  int next_offer_top_ = 0;
  bool offers_prepared_ = false;
  ui::Bitmap check_box_;
};

}  // namespace quillon
