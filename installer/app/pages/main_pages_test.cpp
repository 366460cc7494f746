/*
 * Tests MainPages, the installer window's set of named controls, on a fake window system whose
 * text metrics come from FixedText, so every layout comes out in exact, repeatable pixels. The
 * fixture loads the default skin, creates one fake form, builds the pages on it and switches the
 * language manager to EN. Each test sets a run state through Show, which applies the composed
 * texts before ShowStage, so the stage is laid out with the captions it will display. Controls are
 * found by name through PageControls. Input goes through the fake form, its surface or its edit,
 * and the pages answer through the callbacks in pages->events.
 */
#include "installer/app/pages/main_pages.h"

#include <gtest/gtest.h>

#include "installer/app/lang/window_languages.h"
#include "installer/app/pages/testing/page_controls.h"
#include "installer/skin/skin_painter.h"
#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/testing/fixed_text.h"

namespace quillon {
namespace {

using ui::fake::FakeForm;
using ui::fake::FakeWindowSystem;

// A solid-colour picture of the given size, used as one screenshot for the strip.
ui::Picture Shot(int w, int h) { return ui::Picture(ui::Bitmap(w, h, ui::Rgb(90, 120, 160))); }

class MainPagesTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so text exists before windows is given its address,
  // and pages is destroyed before form_owner, skin and windows, which it is built from.
  MainPagesTest() : windows(&text) {
    EXPECT_TRUE(skin::DefaultSkin::Load(&skin));
    // The fake system's CreateForm hands back a FakeForm; form is a non-owning view, cast down
    // from form_owner, which keeps it alive.
    form_owner = windows.CreateForm({});
    form = static_cast<FakeForm*>(form_owner.get());
    pages = std::make_unique<MainPages>(windows, *form, skin);
    // Every expected caption below is an EN text unless a test switches the language itself, as
    // TextsFollowTheLanguage does.
    EXPECT_TRUE(languages.miLangManager.ChangeLanguage("EN"));
  }

  // The window as it shows `state`: texts for it, then its controls.
  void Show(const WindowRunState& s, WindowFacts facts = {}) {
    // The state is kept in the fixture; texts are applied before ShowStage so the stage's layout
    // sees the captions composed for this state and these facts.
    state = s;
    pages->ApplyTexts(ComposeWindowTexts(state, facts, languages.miLangManager));
    pages->ShowStage(state);
  }

  // LockStrip and UnlockStrip bracket the additions, and FitStrip then sizes the window to the
  // strip; a count of 0 still runs the fit, which gives the narrow window.
  void Screenshots(int count) {
    pages->LockStrip();
    for (int i = 0; i < count; ++i) pages->AddScreenshot(Shot(320, 200));
    pages->UnlockStrip();
    pages->FitStrip();
  }

  // The form's first edit is the game path edit; at() throws if the form has no edit at all.
  ui::fake::FakeEdit& Edit() { return *form->Edits().at(0); }
  // A fresh PageControls over the pages on each call, so lookups always see the current controls.
  testing::PageControls page() { return testing::PageControls(*pages); }

  // Fixed text metrics of 7 and 14 make widths, wraps and shortened captions the same on every
  // machine.
  ui::testing::FixedText text{7, 14};
  FakeWindowSystem windows;
  skin::DefaultSkin skin;
  std::unique_ptr<ui::Form> form_owner;
  FakeForm* form = nullptr;
  std::unique_ptr<MainPages> pages;
  WindowLanguages languages;
  // The last state given to Show.
  WindowRunState state;
};

// Skins and the window's logic reach the controls by these names, each of its kind.
template <class T>
void ExpectNamed(const testing::PageControls& page, std::initializer_list<const char*> names) {
  // EXPECT_NO_THROW fails for any name Get<T> cannot serve, and the streamed name tells which
  // entry failed without stopping the loop.
  for (const char* name : names) EXPECT_NO_THROW(page.Get<T>(name)) << name;
}

// The names keep their exact spelling, so a renamed or retyped control fails here.
TEST_F(MainPagesTest, EveryControlIsOnTheFormUnderItsName) {
  ExpectNamed<controls::WTSPLabel>(
      page(), {"lblModName", "lblDescription", "lblAutorNameCaption", "lblAutorName", "lblEmailCaption",
               "lblEmailText", "lblWebCaption", "lblWebText", "lblUploaderCaption", "lblNameReplaseModel",
               "lblReplaseModelText", "lblBublishedCaption", "lblBublished", "lblTypeInstall", "lblPath",
               "lblStatus", "lblInfo", "lblVersion"});
  ExpectNamed<controls::WTSPLabelColor>(
      page(), {"lblUploaderText", "lblSave", "lblForum", "lblFeedback", "Label1", "lblCustomInstall",
               "lblUserInstall", "lblToolBar", "lblMoreInfo", "lblFavorite", "lblShorcut"});
  ExpectNamed<ui::ImageControl>(page(), {"imgModFrame", "imgAutorFrame", "imgReplaseModel", "imgRPM", "imgLine",
                                         "GamePathInner", "imgPath"});
  ExpectNamed<controls::WTSPStechButton>(page(), {"btnRPM", "btnOpen", "btnInstall", "btnExit", "imgLang"});
  ExpectNamed<controls::WTSPCheckBox>(
      page(), {"chkSave", "chkCustomInstall", "chkUserInstall", "chkToolBar", "chkFavorite", "chkShorcut"});
  ExpectNamed<controls::WTSPImageButton>(page(), {"btnUp", "btnDown"});
  ExpectNamed<controls::WTSPSlider>(page(), {"WTSPSlider1"});
  ExpectNamed<controls::WTSPLabelButton>(page(), {"btnTypeInstall"});
  ExpectNamed<controls::TSPImageScroll>(page(), {"SPImageScroll"});
  ExpectNamed<controls::WTSPProgressPng>(page(), {"pbInstall"});
  // The path edit is painted with the hidden pattern picture.
  EXPECT_FALSE(page().Get("GamePathInner").Visible());
  // The edit's background has the width of the hidden GamePathInner picture, and a width above
  // zero shows that a real picture was taken, not an empty one.
  EXPECT_EQ(Edit().Background().width(), page().Get<ui::ImageControl>("GamePathInner").GetPicture().width());
  EXPECT_GT(Edit().Background().width(), 0);
}

TEST_F(MainPagesTest, TheStripDecidesTheWindowsWidthAndItsButtons) {
  // With no screenshots the window keeps kNarrowWidth and the strip and both scroll buttons stay
  // hidden.
  Screenshots(0);
  EXPECT_EQ(pages->surface().ClientSize().width, MainPages::kNarrowWidth);
  EXPECT_FALSE(page().Get("SPImageScroll").Visible());
  EXPECT_FALSE(page().Get("btnUp").Visible());
  EXPECT_FALSE(page().Get("btnDown").Visible());
  // Nothing of the pages lies beyond the narrow window's edge.
  for (const auto& c : pages->surface().Controls())
    if (c->Visible()) {
      // Each visible control's right edge must lie within the narrow width; the streamed name
      // points at the control that spills over.
      EXPECT_LE(c->BoundsRect().right, MainPages::kNarrowWidth) << c->name;
    }

  // Six screenshots widen the window to kClientSize and show the strip; the view starts at the
  // top, so only btnDown is offered.
  Screenshots(6);
  EXPECT_EQ(pages->surface().ClientSize().width, MainPages::kClientSize.width);
  EXPECT_TRUE(page().Get("SPImageScroll").Visible());
  EXPECT_FALSE(page().Get("btnUp").Visible()) << "at the top already";
  EXPECT_TRUE(page().Get("btnDown").Visible());
  // One step down leaves room above, so btnUp appears.
  page().Click("btnDown");
  EXPECT_TRUE(page().Get("btnUp").Visible());
  // Item bounds are read only after this, so they are the settled positions, not ones taken
  // mid-scroll.
  windows.timers().Advance(2000);  // the strip's scroll ends

  int clicked = -1;
  // The callback records the index the strip reports for the clicked item.
  pages->events.OnScreenshot = [&](int index) { clicked = index; };
  const auto& strip = page().Get<controls::TSPImageScroll>("SPImageScroll");
  const ui::Rect third = strip.Items().at(2).Bounds();
  // Item bounds are relative to the strip, so the point adds the strip's Left and Top to the third
  // item's centre: an item spanning x 10..170 gives Left()+90.
  ui::testing::ClickAt(pages->surface(), {strip.Left() + (third.left + third.right) / 2,
                                          strip.Top() + (third.top + third.bottom) / 2});
  EXPECT_EQ(clicked, 2);
  // The picture opens in a viewer; exit hides it at once, unless the run is busy.
  EXPECT_TRUE(pages->Viewers().Viewer(0).Showing());
  // The viewer opens at the clicked index, 2.
  EXPECT_EQ(pages->Viewers().ScreenIndex(), 2);
  WindowRunState busy;
  busy.Stage = 2;
  busy.Busy = true;
  // A busy stage 2 keeps the viewer open when btnExit is clicked.
  pages->ShowStage(busy);
  page().Click("btnExit");
  EXPECT_TRUE(pages->Viewers().Viewer(0).Showing());
  // An empty state is not busy, so the next exit click hides the viewer.
  pages->ShowStage({});
  page().Click("btnExit");
  EXPECT_FALSE(pages->Viewers().Viewer(0).Showing());

  // Clearing empties the strip and hides both scroll buttons, as with the empty strip at the
  // start.
  pages->ClearScreenshots();
  EXPECT_EQ(page().Get<controls::TSPImageScroll>("SPImageScroll").rImagesCount(), 0);
  EXPECT_FALSE(page().Get("btnUp").Visible());
  EXPECT_FALSE(page().Get("btnDown").Visible());
}

TEST_F(MainPagesTest, WelcomePageByRole) {
  struct Case {
    WindowRole role;
    bool type_controls;
    const char* button;
  } cases[] = {{WindowRole::kInstaller, true, "Install"}, {WindowRole::kUninstaller, false, "remove"}};
  for (const Case& c : cases) {
    WindowRunState s;
    s.role = c.role;
    Show(s);
    // The button text names the case in any failure inside the loop.
    SCOPED_TRACE(c.button);
    EXPECT_EQ(page().Get("btnTypeInstall").Visible(), c.type_controls);
    EXPECT_EQ(page().Get("lblTypeInstall").Visible(), c.type_controls);
    EXPECT_EQ(page().Get("chkSave").Visible(), c.type_controls);
    EXPECT_EQ(page().Get("lblSave").Visible(), c.type_controls);
    EXPECT_TRUE(page().Get("lblPath").Visible());
    EXPECT_TRUE(page().Get("btnOpen").Visible());
    EXPECT_TRUE(Edit().Visible());
    EXPECT_TRUE(page().Get("btnInstall").Visible());
    EXPECT_TRUE(page().Get("btnInstall").Enabled());
    EXPECT_EQ(page().Button("btnInstall").Caption(), c.button);
    EXPECT_EQ(page().Button("btnExit").Caption(), "Exit");
    EXPECT_FALSE(page().Get("pbInstall").Visible());
    EXPECT_FALSE(page().Get("lblStatus").Visible());
    EXPECT_FALSE(page().Get("lblInfo").Visible());
    EXPECT_TRUE(page().Get("imgLine").Visible());
  }
  // The uninstaller found the game: the folder's controls go, the label says what to do.
  WindowRunState s;
  s.role = WindowRole::kUninstaller;
  WindowFacts facts;
  // path_holds_game changes only the texts; the folder's controls are hidden by the separate
  // SetPathControlsVisible(false).
  facts.path_holds_game = true;
  Show(s, facts);
  // Hiding takes btnOpen, the edit and imgPath but keeps lblPath for its instruction.
  pages->SetPathControlsVisible(false);
  EXPECT_FALSE(page().Get("btnOpen").Visible());
  EXPECT_FALSE(Edit().Visible());
  EXPECT_FALSE(page().Get("imgPath").Visible());
  EXPECT_TRUE(page().Get("lblPath").Visible());
  EXPECT_EQ(page().Label("lblPath").Caption(), "Click the button to remove the mod.");
}

TEST_F(MainPagesTest, TheWarningShowsForUncheckedPackagesOnly) {
  WindowFacts facts;
  // Unmoderated: the warning label and its ATTENTION! caption show.
  facts.moderated = false;
  Show({}, facts);
  EXPECT_TRUE(page().Get("lblBublished").Visible());
  EXPECT_EQ(page().Label("lblBublishedCaption").Caption(), "ATTENTION!");
  facts.moderated = true;
  // Same empty state, only the facts differ; moderated hides both warning labels.
  Show({}, facts);
  EXPECT_FALSE(page().Get("lblBublished").Visible());
  EXPECT_FALSE(page().Get("lblBublishedCaption").Visible());
}

TEST_F(MainPagesTest, RunPageShowsTheLogAndProgressAndLocksTheButtons) {
  DescriptionPanels panels;
  panels.mod_name = "Camera";
  panels.description = "A description";
  panels.autor_caption = "Autor:";
  panels.autor_name = "Someone";
  // Panels are given before the stage; on the run's page lblModName reads the run title, not the
  // mod's name.
  pages->ShowPanels(panels);
  WindowRunState s;
  s.Stage = 2;
  s.Busy = true;
  Show(s);
  EXPECT_EQ(page().Label("lblModName").Caption(), "Installing:");
  EXPECT_EQ(page().Get("lblModName").Left(), page().Get("lblDescription").Left()) << "the title starts where the log does";
  EXPECT_EQ(page().Label("lblStatus").Caption(), "Installing, please wait\xE2\x80\xA6");
  EXPECT_TRUE(page().Get("lblStatus").Visible());
  EXPECT_TRUE(page().Get("pbInstall").Visible());
  EXPECT_TRUE(page().Get("lblDescription").Visible());
  // The log label and the slider beside it both take kLogHeight on this page.
  EXPECT_EQ(page().Get("lblDescription").Height(), MainPages::kLogHeight);
  EXPECT_EQ(page().Label("lblDescription").Caption(), "") << "the log starts empty in the description's place";
  EXPECT_EQ(page().Get("WTSPSlider1").Height(), MainPages::kLogHeight);
  for (const char* hidden : {"btnTypeInstall", "lblTypeInstall", "chkSave", "lblSave", "lblPath", "btnOpen",
                             "imgPath", "btnInstall", "lblAutorName", "lblAutorNameCaption", "lblBublished",
                             "lblInfo", "lblForum"})
    EXPECT_FALSE(page().Get(hidden).Visible()) << hidden;
  EXPECT_FALSE(Edit().Visible());
  // Exit is disabled while the run is busy.
  EXPECT_FALSE(page().Get("btnExit").Enabled());

  // The log of 150 lines scrolls; the view stands at its end.
  std::string log;
  // 150 newline-ended lines are more than kLogHeight shows, so the slider appears.
  for (int i = 1; i <= 150; ++i) log += "line " + std::to_string(i) + "\n";
  pages->SetLog(log);
  EXPECT_TRUE(page().Get("WTSPSlider1").Visible());
  EXPECT_GT(page().Slider().Max(), 0);
  // SetLog moves the slider to Max and the label's first visible line follows, so the newest lines
  // stay in view.
  EXPECT_EQ(page().Slider().Position(), page().Slider().Max());
  EXPECT_EQ(page().Label("lblDescription").FirstLine(), page().Slider().Max());
  // A language change on the run's pages refreshes the panels but leaves the log in place.
  pages->ShowPanels(panels);
  EXPECT_EQ(page().Label("lblDescription").Caption(), log);
  EXPECT_EQ(page().Slider().Position(), page().Slider().Max());
  EXPECT_EQ(page().Label("lblModName").Caption(), "Installing:");
  // A one-line log fits the label and hides the slider again.
  pages->SetLog("one line\n");
  EXPECT_FALSE(page().Get("WTSPSlider1").Visible());

  pages->SetProgress(40);
  EXPECT_EQ(pages->Progress(), 40);
  // SetProgress clamps from above: 140 reads back as 100.
  pages->SetProgress(140);
  EXPECT_EQ(pages->Progress(), 100);
}

TEST_F(MainPagesTest, FinishPageAfterSuccessAndAfterFailure) {
  struct Case {
    bool failed;
    const char* status;
    bool links;
  } cases[] = {{false, "Installation successfully completed! Enjoy the game!", false},
               {true, "Installation failed!", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    WindowRunState s;
    s.Stage = 3;
    s.Done = true;
    s.Failed = c.failed;
    // Info is lowered after success and not after failure here, set before Show lays out the
    // finish page.
    pages->SetInfoLowered(!c.failed);
    Show(s);
    EXPECT_EQ(page().Label("lblStatus").Caption(), c.status);
    EXPECT_TRUE(page().Get("lblStatus").Visible());
    EXPECT_EQ(page().Label("lblStatus").FontColor() == kFailedStatusColor, c.failed);
    EXPECT_TRUE(page().Get("lblInfo").Visible());
    EXPECT_EQ(page().Get("lblForum").Visible(), c.links);
    EXPECT_EQ(page().Get("lblFeedback").Visible(), c.links);
    EXPECT_TRUE(page().Get("btnInstall").Visible());
    EXPECT_TRUE(page().Get("btnInstall").Enabled());
    EXPECT_EQ(page().Button("btnInstall").Caption(), "Finish");
    EXPECT_TRUE(page().Get("btnExit").Enabled());
    EXPECT_TRUE(page().Get("pbInstall").Visible());
    EXPECT_FALSE(page().Get("btnOpen").Visible());
    if (c.links) {
      EXPECT_EQ(page().Label("lblForum").Caption(), "Forum");
      EXPECT_EQ(page().Label("lblFeedback").Caption(), "Feedback");
      // Feedback starts right of Forum's right edge, so the two links never overlap.
      EXPECT_GT(page().Get("lblFeedback").Left(), page().Get("lblForum").BoundsRect().right);
    }
  }
  // The lowered info text sits 10 pixels below its place after a failure.
  pages->SetInfoLowered(false);
  // The top is read with the info not lowered and compared after lowering: the difference is
  // exactly 10 pixels.
  int top = page().Get("lblInfo").Top();
  pages->SetInfoLowered(true);
  EXPECT_EQ(page().Get("lblInfo").Top(), top + 10);
}

TEST_F(MainPagesTest, TextsFollowTheLanguage) {
  Show({});
  EXPECT_EQ(page().Button("btnInstall").Caption(), "Install");
  EXPECT_EQ(page().Button("imgLang").Caption(), "EN");
  // ASSERT, since every later check depends on the DE texts.
  ASSERT_TRUE(languages.miLangManager.ChangeLanguage("DE"));
  Show({});
  EXPECT_EQ(page().Button("btnInstall").Caption(), "Installieren");
  EXPECT_EQ(page().Button("btnOpen").Caption(), "browsen");
  EXPECT_EQ(page().Label("lblSave").Caption(), "Merken?");
  EXPECT_EQ(page().Button("imgLang").Caption(), "DE");
  EXPECT_EQ(page().Get("imgLang").hint, "Klicken Sie auf die Sprache zu aendern");
  // The type button's choices are a list of captions, translated with the rest of the texts.
  EXPECT_EQ(page().Get<controls::WTSPLabelButton>("btnTypeInstall").CaptionList(),
            (std::vector<std::string>{"Automatisch", "Manuell"}));
  // The type button sits after its caption whatever the caption's length.
  EXPECT_GT(page().Get("btnTypeInstall").Left(), page().Get("lblTypeInstall").BoundsRect().right);
}

TEST_F(MainPagesTest, AuthorLinesPackUpAndLongTextsAreShortenedWithTheirHint) {
  DescriptionPanels p;
  p.mod_name = "Camera";
  p.autor_caption = "Autor:";
  p.autor_name = "Someone";
  p.web_caption = "Web Site to Autor:";
  // The web address is longer than the author frame can show, so it is shortened with a trailing
  // ... and keeps the full address as its hint.
  p.web = "https://example.org/" + std::string(40, 'a');
  p.uploader_caption = "Uploader:";
  p.uploader_name = "Ivan";
  pages->ShowPanels(p);
  Show({});
  ASSERT_TRUE(page().Get("lblAutorName").Visible());
  EXPECT_FALSE(page().Get("lblEmailText").Visible()) << "no e-mail";
  ASSERT_TRUE(page().Get("lblWebText").Visible());
  // Without e-mail the web line takes the e-mail line's place.
  const ui::Control& author = page().Get("lblAutorNameCaption");
  // The web caption's top equals the author line's bottom, the place an e-mail line would take.
  EXPECT_EQ(page().Get("lblWebCaption").Top(), author.Top() + author.Height());
  // The text starts 4 pixels right of its caption.
  EXPECT_EQ(page().Get("lblWebText").Left(), page().Get("lblWebCaption").BoundsRect().right + 4);
  const ui::Rect frame = page().Get("imgAutorFrame").BoundsRect();
  // Caption, the 4-pixel gap and the shortened text together fit within the frame's width.
  EXPECT_LE(page().Get("lblWebCaption").Width() + 4 + page().Get("lblWebText").Width(), frame.Width());
  const std::string& web = page().Label("lblWebText").Caption();
  EXPECT_EQ(web.substr(web.size() - 3), "...");
  EXPECT_EQ(page().Get("lblWebText").hint, p.web);
  EXPECT_TRUE(page().Get("lblWebText").show_hint);
  // Short texts are whole and carry no hint; the uploader keeps its own line.
  EXPECT_EQ(page().Label("lblAutorName").Caption(), "Someone");
  EXPECT_TRUE(page().Get("lblAutorName").hint.empty());
  EXPECT_EQ(page().Label("lblUploaderText").Caption(), "Ivan");
  // Uploader caption and text share one line, below the web line.
  EXPECT_EQ(page().Get("lblUploaderText").Top(), page().Get("lblUploaderCaption").Top());
  EXPECT_GT(page().Get("lblUploaderCaption").Top(), page().Get("lblWebCaption").Top());
  EXPECT_TRUE(page().Get("lblUploaderText").Visible());

  // A name too long for its label shows in full as the hint; the title takes its place later.
  p.mod_name = std::string(200, 'N');
  pages->ShowPanels(p);
  // For the overlong mod name the caption stays whole, and show_hint turns on a hint repeating it
  // in full.
  EXPECT_TRUE(page().Get("lblModName").show_hint);
  EXPECT_EQ(page().Get("lblModName").hint, p.mod_name);
  EXPECT_EQ(page().Label("lblModName").Caption(), p.mod_name);
}

// The panels' own layout settings place their lines: offsets inside the frame, centring.
TEST_F(MainPagesTest, PanelLayoutSettingsPlaceTheLines) {
  DescriptionPanels p;
  p.autor_caption = "Autor:";
  p.autor_name = "Someone";
  p.uploader_caption = "Uploader:";
  p.uploader_name = "Ivan";
  pages->ShowPanels(p);
  Show({});
  const ui::Rect frame = page().Get("imgAutorFrame").BoundsRect();
  // Without layout settings both captions start at the frame's left edge; top is kept for
  // comparison.
  const int top = page().Get("lblAutorNameCaption").Top();
  EXPECT_EQ(page().Get("lblAutorNameCaption").Left(), frame.left);
  EXPECT_EQ(page().Get("lblUploaderCaption").Left(), frame.left);

  // With top_first_label 20 the author caption lands 16 pixels lower than with the default
  // settings; both centre flags are set as well.
  p.top_first_label = 20;
  p.author_labels_center = true;
  p.uploader_labels_center = true;
  pages->ShowPanels(p);
  Show({});
  EXPECT_EQ(page().Get("lblAutorNameCaption").Top(), top + 16);
  const std::pair<const char*, const char*> lines[] = {{"lblAutorNameCaption", "lblAutorName"},
                                                       {"lblUploaderCaption", "lblUploaderText"}};
  for (auto [caption_name, text_name] : lines) {
    const controls::TSPLabel& caption = page().Label(caption_name);
    const controls::TSPLabel& text = page().Label(text_name);
    const int both = caption.Width() + text.Width();
    // Caption and text widths are summed, with no gap counted, and centred with integer division:
    // a 200-wide frame with widths 42 and 49 gives frame.left + (200-91)/2, that is frame.left +
    // 54.
    EXPECT_EQ(caption.Left(), frame.left + (frame.Width() - both) / 2) << caption.Caption();
    // The text follows 4 pixels after the centred caption.
    EXPECT_EQ(text.Left(), caption.BoundsRect().right + 4) << caption.Caption();
  }
}

TEST_F(MainPagesTest, DescriptionScrollsByWheelOnlyWhenItIsLong) {
  DescriptionPanels p;
  p.description = "short";
  pages->ShowPanels(p);
  // A short description shows with no slider.
  Show({});
  EXPECT_TRUE(page().Get("lblDescription").Visible());
  EXPECT_FALSE(page().Get("WTSPSlider1").Visible());

  p.description.clear();
  // Forty lines overflow the label, so the slider appears at position 0.
  for (int i = 0; i < 40; ++i) p.description += "Line " + std::to_string(i) + "\n";
  pages->ShowPanels(p);
  ASSERT_TRUE(page().Get("WTSPSlider1").Visible());
  EXPECT_EQ(page().Slider().Position(), 0);
  ui::Rect d = page().Get("lblDescription").BoundsRect();
  ui::Point inside{d.left + 5, d.top + 5};
  // The wheel scrolls only while the mouse is over the description, which OverDescription reports.
  pages->surface().MouseMove(inside, 0);
  EXPECT_TRUE(pages->OverDescription());
  pages->surface().MouseWheel(-120, inside, 0);
  pages->surface().MouseWheel(-120, inside, 0);
  EXPECT_EQ(page().Slider().Position(), 2);
  EXPECT_EQ(page().Label("lblDescription").FirstLine(), 2);
  pages->surface().MouseWheel(120, inside, 0);
  EXPECT_EQ(page().Slider().Position(), 1);
  // The point {5, 590} is taken as outside the description, so OverDescription turns false.
  pages->surface().MouseMove({5, 590}, 0);
  EXPECT_FALSE(pages->OverDescription());

  p.description.clear();
  // An empty description hides both the label and its slider.
  pages->ShowPanels(p);
  EXPECT_FALSE(page().Get("lblDescription").Visible());
  EXPECT_FALSE(page().Get("WTSPSlider1").Visible());
}

TEST_F(MainPagesTest, ModelBlockShowsUntilTheFirstPress) {
  ModelBlock block;
  block.visible = true;
  block.picture = ui::Bitmap(96, 64, ui::kWhite);
  block.caption = "Replaces:";
  block.model_name = "Infernus";
  block.show_change_button = true;
  block.change_caption = "Change";
  // A visible block with a 96x64 picture and a change button.
  pages->ShowModelBlock(block);
  Show({});
  EXPECT_TRUE(page().Get("imgRPM").Visible());
  EXPECT_TRUE(page().Get("btnRPM").Visible());
  EXPECT_EQ(page().Button("btnRPM").Caption(), "Change");
  // Caption and name are centred in the frame together.
  const ui::Rect frame = page().Get("imgReplaseModel").BoundsRect();
  int left = page().Get("lblNameReplaseModel").Left();
  int right = page().Get("lblReplaseModelText").BoundsRect().right;
  // Centred together: the caption's left margin and the name's right margin differ by at most 2
  // pixels, leaving room for rounding.
  EXPECT_LE(std::abs((left - frame.left) - (frame.right - right)), 2);
  // Picture, caption and button follow each other inside the frame.
  EXPECT_LE(page().Get("imgRPM").BoundsRect().bottom, page().Get("lblNameReplaseModel").Top());
  EXPECT_LE(page().Get("lblNameReplaseModel").BoundsRect().bottom, page().Get("btnRPM").Top());
  EXPECT_LE(page().Get("btnRPM").BoundsRect().bottom, frame.bottom);
  // Hiding takes the picture, the button, both labels and imgLine too.
  pages->HideModelBlock();
  for (const char* name : {"imgRPM", "btnRPM", "lblNameReplaseModel", "lblReplaseModelText", "imgLine"})
    EXPECT_FALSE(page().Get(name).Visible()) << name;
}

TEST_F(MainPagesTest, UserActionsReachTheEvents) {
  Show({});
  std::vector<std::string> seen;
  // note returns a callback that appends its tag, so the order of seen is the order in which the
  // pages fire events.
  auto note = [&](const char* what) { return [&seen, what] { seen.push_back(what); }; };
  pages->events.OnInstall = note("install");
  pages->events.OnExit = note("exit");
  pages->events.OnTypeToggle = note("type");
  pages->events.OnBrowse = note("browse");
  pages->events.OnLanguage = note("language");
  pages->events.OnVersionLink = note("version");
  pages->events.OnPathChange = note("path");
  pages->events.OnRememberToggle = note("remember");
  pages->events.OnLogCopy = note("copy");
  page().Click("btnInstall");
  page().Click("btnTypeInstall");
  page().Click("btnOpen");
  page().Click("imgLang");
  // Label1 fires OnVersionLink.
  page().Click("Label1");
  // Clicking lblSave toggles chkSave and fires OnRememberToggle.
  page().Click("lblSave");
  EXPECT_TRUE(pages->Remember()) << "the label checks its box";
  // Typing into the edit fires OnPathChange, and Path returns the typed text.
  Edit().Type("C:\\Games\\GTA\\");
  EXPECT_EQ(pages->Path(), "C:\\Games\\GTA\\");
  page().Click("btnExit");
  EXPECT_FALSE(page().Get("btnExit").Enabled()) << "exit disables itself";
  // The order follows the clicks and typing above, with exit last.
  EXPECT_EQ(seen, (std::vector<std::string>{"install", "type", "browse", "language", "version",
                                            "remember", "path", "exit"}));

  // The log's menu appears on a right click once the run has ended, with the given caption.
  ui::Rect d = page().Get("lblDescription").BoundsRect();
  ui::Point p{d.left + 4, d.top + 4};
  WindowRunState s;
  s.Stage = 3;
  s.Done = true;
  Show(s);
  // Before EnableLogMenu, a right click on the finished run's log opens no menu.
  pages->surface().MouseDown(ui::MouseButton::kRight, p, 0);
  pages->surface().MouseUp(ui::MouseButton::kRight, p, 0);
  EXPECT_TRUE(form->Menus().empty());
  pages->EnableLogMenu("Copy to clipboard");
  // The fake form answers the next menu with its first item, so OnLogCopy fires.
  form->next_menu_choice_ = 0;
  pages->surface().MouseDown(ui::MouseButton::kRight, p, 0);
  pages->surface().MouseUp(ui::MouseButton::kRight, p, 0);
  ASSERT_EQ(form->Menus().size(), 1u);
  EXPECT_EQ(form->Menus()[0][0].caption, "Copy to clipboard");
  EXPECT_EQ(seen.back(), "copy");
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

TEST_F(MainPagesTest, TheKeyboardWalksThePageAndEnterPressesTheDefaultButton) {
  Show({});
  std::vector<std::string> seen;
  auto note = [&](const char* what) { return [&seen, what] { seen.push_back(what); }; };
  pages->events.OnInstall = note("install");
  pages->events.OnExit = note("exit");
  pages->events.OnRememberToggle = note("remember");
  ui::Surface& s = pages->surface();

  // Nothing focused: Enter is the page's default button.
  EXPECT_TRUE(form->KeyPressed(ui::kKeyEnter, 0));
  EXPECT_EQ(seen, (std::vector<std::string>{"install"}));

  // Tab walks the welcome page's controls as the page reads, round the end.
  std::vector<std::string> order;
  // Nine presses: eight stops on the welcome page, then the focus wraps back to imgLang.
  for (int i = 0; i < 9; ++i) {
    EXPECT_TRUE(form->KeyPressed(ui::kKeyTab, 0));
    order.push_back(s.Focused()->name);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"imgLang", "btnTypeInstall", "chkSave", "edtGamePath", "btnOpen",
                                             "Label1", "btnExit", "btnInstall", "imgLang"}));
  // The path edit's turn puts the keyboard into it; Tab and Shift+Tab in it go on both ways.
  s.SetFocus(s.Find("chkSave"));
  // From chkSave, Tab gives the edit keyboard focus; a Tab handled by the edit itself moves on to
  // btnOpen and out of the edit.
  EXPECT_TRUE(form->KeyPressed(ui::kKeyTab, 0));
  EXPECT_TRUE(Edit().HasFocus());
  EXPECT_TRUE(Edit().PressKey(ui::kKeyTab, 0));
  EXPECT_EQ(s.Focused(), s.Find("btnOpen"));
  EXPECT_FALSE(Edit().HasFocus());
  // Shift+Tab from btnOpen enters the edit, and Shift+Tab inside it goes back to chkSave.
  EXPECT_TRUE(form->KeyPressed(ui::kKeyTab, ui::kShift));
  EXPECT_TRUE(Edit().PressKey(ui::kKeyTab, ui::kShift));
  EXPECT_EQ(s.Focused(), s.Find("chkSave"));
  EXPECT_FALSE(Edit().HasFocus());

  s.SetFocus(s.Find("imgLang"));
  // Two steps back from imgLang pass btnInstall and land on btnExit.
  EXPECT_TRUE(form->KeyPressed(ui::kKeyTab, ui::kShift));
  EXPECT_TRUE(form->KeyPressed(ui::kKeyTab, ui::kShift));
  EXPECT_EQ(s.Focused(), s.Find("btnExit"));
  // The ring shows round the focused control, its corners rounded as the button's are.
  const ui::Bitmap shown = s.RenderAll();
  // The ring lies kFocusRingGap+1 pixels outside the button; the midpoints of its left and top
  // edges take kAccentHover, its rounded corners do not.
  const int d = ui::Surface::kFocusRingGap + 1;
  const ui::Rect ring = page().Get("btnExit").BoundsRect().Inflate(d);
  EXPECT_EQ(shown.At(ring.left, ring.top + ring.Height() / 2), skin::palette::kAccentHover);
  EXPECT_EQ(shown.At(ring.left + ring.Width() / 2, ring.top), skin::palette::kAccentHover);
  EXPECT_NE(shown.At(ring.left, ring.top), skin::palette::kAccentHover);
  EXPECT_NE(shown.At(ring.right - 1, ring.bottom - 1), skin::palette::kAccentHover);
  // Enter presses the focused button, Space toggles the focused box.
  seen.clear();
  // With btnExit focused, Enter fires OnExit, not the default install.
  EXPECT_TRUE(form->KeyPressed(ui::kKeyEnter, 0));
  s.SetFocus(s.Find("chkSave"));
  const bool remembered = pages->Remember();
  // Space on chkSave flips Remember and fires OnRememberToggle.
  EXPECT_TRUE(form->KeyPressed(ui::kKeySpace, 0));
  EXPECT_EQ(pages->Remember(), !remembered);
  EXPECT_EQ(seen, (std::vector<std::string>{"exit", "remember"}));

  // The run's page has no default button, and its disabled Exit takes no focus.
  WindowRunState run;
  run.Stage = 2;
  run.Busy = true;
  Show(run);
  seen.clear();
  // KeyPressed returns false when Enter has nothing to press.
  EXPECT_FALSE(form->KeyPressed(ui::kKeyEnter, 0));
  // Six Tabs never stop on the disabled btnExit.
  for (int i = 0; i < 6; ++i) {
    form->KeyPressed(ui::kKeyTab, 0);
    EXPECT_NE(s.Focused(), s.Find("btnExit"));
  }
  // Neither key fired an event on the run's page.
  EXPECT_TRUE(seen.empty());
}

TEST_F(MainPagesTest, ExitLooksDisabledWhileARunIgnoresIt) {
  Show({});
  const ui::Control& exit = page().Get("btnExit");
  // The sample point lies 6 pixels in from the button's left edge, at mid-height.
  const ui::Point cap{exit.Left() + 6, exit.Top() + exit.Height() / 2};
  const ui::Color enabled = pages->surface().RenderAll().At(cap.x, cap.y);
  WindowRunState run;
  run.Stage = 2;
  run.Busy = true;
  Show(run);
  ASSERT_FALSE(exit.Enabled());
  // The mouse over it changes nothing while it is disabled.
  pages->surface().MouseMove({exit.Left() + exit.Width() / 2, cap.y}, 0);
  const ui::Bitmap shown = pages->surface().RenderAll();
  const ui::Color disabled = shown.At(cap.x, cap.y);
  EXPECT_NE(disabled, enabled);
  // The expected colour is the disabled left image drawn alone on kBase at the same offset;
  // equality shows the hover swapped in no other image.
  ui::Bitmap alone(exit.Width(), exit.Height(), skin::palette::kBase);
  ui::Canvas canvas(alone);
  canvas.Draw(skin.Get("btn_secondary_left_disable"), 0, 0);
  EXPECT_EQ(disabled, alone.At(6, exit.Height() / 2));
}

TEST_F(MainPagesTest, OffersPageShowsTheRowsUnderTheRadioPair) {
  // The second row is the fixed one.
  EXPECT_TRUE(pages->AddOfferRow("A browser", false));
  EXPECT_TRUE(pages->AddOfferRow("A fixed offer", true));
  EXPECT_TRUE(pages->AddOfferRow("An archiver with a title long enough to take two lines of the row's label", false));
  EXPECT_TRUE(pages->AnyOfferShown());
  const auto& rows = pages->OfferRows();
  ASSERT_EQ(rows.size(), 3u);
  // A fixed row takes no room; the others stack with 8 pixels between them.
  EXPECT_EQ(rows[1].box->Top(), rows[2].box->Top());
  // The next top is the previous label's height plus the 8-pixel gap.
  EXPECT_EQ(rows[2].box->Top(), rows[0].box->Top() + rows[0].label->Height() + 8);
  // Labels start 7 pixels after their box and are 300 wide, a fixed width that makes the long
  // title wrap.
  EXPECT_EQ(rows[0].label->Left(), rows[0].box->BoundsRect().right + 7);
  EXPECT_EQ(rows[0].label->Width(), 300);
  EXPECT_GT(rows[2].label->Height(), rows[0].label->Height()) << "the long title wraps";

  Show({});
  EXPECT_FALSE(rows[0].box->Visible()) << "the welcome page has no offers";
  WindowRunState s;
  s.Stage = 1;
  s.OffersShown = true;
  // Stage 1 with OffersShown turns the page into the offers page.
  Show(s);
  EXPECT_EQ(page().Label("lblModName").Caption(), "Installing partners` software");
  EXPECT_EQ(page().Button("btnInstall").Caption(), "Install");
  EXPECT_TRUE(page().Get("chkCustomInstall").Visible());
  EXPECT_EQ(page().Label("lblCustomInstall").Caption(), "Full installation (recommended) ");
  EXPECT_EQ(page().Label("lblUserInstall").Caption(), "Custom installation");
  EXPECT_FALSE(page().Get("btnOpen").Visible());
  EXPECT_FALSE(page().Get("btnTypeInstall").Visible());
  EXPECT_TRUE(pages->FullInstall());
  EXPECT_TRUE(rows[0].box->Visible());
  EXPECT_FALSE(rows[1].box->Visible());
  EXPECT_FALSE(rows[1].label->Visible());
  // Choices follow the rows in order; under full installation every non-fixed row is chosen, and
  // the fixed row reads false.
  EXPECT_EQ(pages->OfferChoices(), (std::vector<bool>{true, false, true}));
  EXPECT_FALSE(rows[0].box->Enabled()) << "full installation takes every offer";

  // The user's own choice: rows can be unticked, by their label too.
  page().Click("lblUserInstall");
  EXPECT_FALSE(pages->FullInstall());
  EXPECT_TRUE(rows[0].box->Enabled());
  // Clicking row 2's label unticks its box.
  page().Click(rows[2].label->name);
  EXPECT_EQ(pages->OfferChoices(), (std::vector<bool>{true, false, false}));
  // Clicking the already checked chkUserInstall leaves it checked.
  page().Click("chkUserInstall");
  EXPECT_FALSE(pages->FullInstall()) << "the chosen item stays chosen";
  EXPECT_TRUE(page().Box("chkUserInstall").Checked());
  // Going back to full installation ticks row 2 again.
  page().Click("chkCustomInstall");
  EXPECT_EQ(pages->OfferChoices(), (std::vector<bool>{true, false, true}));
  // The legacy offers never show.
  EXPECT_FALSE(page().Get("chkToolBar").Visible());
  EXPECT_FALSE(page().Get("lblMoreInfo").Visible());
}

TEST_F(MainPagesTest, AnOfferRowWithoutRoomIsHidden) {
  int added = 0;
  while (pages->AddOfferRow("Offer " + std::to_string(added), false)) ++added;
  EXPECT_GT(added, 3);
  const auto& rows = pages->OfferRows();
  EXPECT_FALSE(rows.back().shown);
  EXPECT_TRUE(rows[rows.size() - 2].shown);
  // The last shown row's bottom plus the 8-pixel gap stays at least 20 pixels above btnInstall.
  EXPECT_LE(rows[rows.size() - 2].label->BoundsRect().bottom + 8, page().Get("btnInstall").Top() - 20);
  WindowRunState s;
  s.Stage = 1;
  s.OffersShown = true;
  Show(s);
  // The unshown row stays hidden on the offers page.
  EXPECT_FALSE(rows.back().box->Visible());
  EXPECT_TRUE(rows.front().box->Visible());
}

}  // namespace
}  // namespace quillon
