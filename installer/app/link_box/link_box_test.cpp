#include "installer/app/link_box/link_box.h"

#include <gtest/gtest.h>

#include "installer/app/picker/model_pages.h"
#include "installer/app/picker/rpm_window.h"
#include "installer/app/testing/package_run.h"
#include "installer/game/testing/game_fixture.h"
#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/picture.h"
#include "installer/ui/testing/fixed_text.h"
#include "installer/ui/testing/small_png.h"

namespace quillon::gametest {
namespace {

using ui::testing::SmallPng;

using ui::fake::FakeForm;
using ui::fake::FakeWindowSystem;

constexpr const char* kSkinSelector = "https://www.halvorn.com/files/skin-selector/";

void ClickAt(ui::Surface& s, ui::Point p) {
  s.MouseMove(p, 0);
  s.MouseDown(ui::MouseButton::kLeft, p, ui::kLeftHeld);
  s.MouseUp(ui::MouseButton::kLeft, p, 0);
}
ui::Point Middle(const ui::Rect& r) { return {r.left + r.Width() / 2, r.top + r.Height() / 2}; }

TEST(LinkBoxLayout, TheLinkAndTrailerFollowTheMessageAndWidenTheBox) {
  ui::testing::FixedText text{7, 14};
  const ui::Font font;
  struct Case {
    LinkDialogTexts texts;
  } cases[] = {
      {{"You have not installed", "", "Attention!", "Skin Selector", kSkinSelector}},
      {{"Sie haben nicht den", "installiert", "Hinweis!", "Skin Selektor", kSkinSelector}},
      {{"\xD0\xA3 \xD0\xB2\xD0\xB0\xD1\x81 \xD0\xBD\xD0\xB5 \xD1\x83\xD1\x81\xD1\x82\xD0\xB0\xD0\xBD\xD0\xBE"
        "\xD0\xB2\xD0\xBB\xD0\xB5\xD0\xBD",
        "", "\xD0\x92\xD0\xBD\xD0\xB8\xD0\xBC\xD0\xB0\xD0\xBD\xD0\xB8\xD0\xB5!", "\xD0\xA8\xD0\xBA\xD1\x83\xD1\x80\xD0\xB0",
        kSkinSelector}},
      // A long message: the box follows the message, not the button.
      {{std::string(90, 'm'), "after", "Error", "Link", kSkinSelector}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts.message);
    const LinkBoxLayout l = LayOutLinkBox(text, font, c.texts, 36);
    LinkDialogTexts plain_texts = c.texts;
    plain_texts.link_text.clear();
    plain_texts.trailer.clear();
    const LinkBoxLayout plain = LayOutLinkBox(text, font, plain_texts, 36);
    // One character of the link (7 pixels here) between the parts, all on the message's line,
    // which sits 8 pixels below the icon's middle.
    EXPECT_EQ(l.link.left, l.message.right + 7);
    EXPECT_EQ(l.trailer.left, l.link.right + 7);
    EXPECT_EQ(l.link.top, l.message.top);
    EXPECT_EQ(l.trailer.top, l.message.top);
    EXPECT_EQ(l.message.top + l.message.Height() / 2, l.icon.top + l.icon.Height() / 2 + 8);
    EXPECT_EQ(l.message.Width(), text.Width(font, c.texts.message));
    EXPECT_EQ(l.client.width, plain.client.width + text.Width(font, c.texts.link_text) +
                                  text.Width(font, c.texts.trailer));
    EXPECT_EQ(l.client.height, plain.client.height);
    EXPECT_LE(std::abs(l.button.left - (l.client.width - l.button.right)), 1);
    EXPECT_LE(l.trailer.right, l.client.width);
    EXPECT_GE(l.button.top, l.message.bottom);
    EXPECT_LE(l.button.bottom, l.client.height);
  }
}

class LinkBoxTest : public ::testing::Test {
 protected:
  LinkBoxTest() {
    EXPECT_TRUE(skin::DefaultSkin::Load(&skin));
    ui::FormOptions options;
    options.client_size = {1095, 601};
    main = windows.CreateForm(options);
    main->MoveTo({100, 50});
  }

  ui::testing::FixedText text{7, 14};
  FakeWindowSystem windows{&text, {0, 0, 1920, 1040}};
  skin::DefaultSkin skin;
  std::unique_ptr<ui::Form> main;
};

TEST_F(LinkBoxTest, TheLinkOpensItsTargetAndOkEnterOrEscapeCloseTheBox) {
  const LinkDialogTexts texts{"Sie haben nicht den", "installiert", "Hinweis!", "Skin Selektor", kSkinSelector,
                              PromptIcon::kWarning};
  enum class Close { kOk, kEnter, kEscape };
  for (Close how : {Close::kOk, Close::kEnter, Close::kEscape}) {
    LinkBox box(windows, main.get(), skin, texts);
    std::vector<std::string> opened;
    box.OnLink = [&](const std::string& target) { opened.push_back(target); };
    auto& form = static_cast<FakeForm&>(box.form());
    EXPECT_EQ(form.Caption(), "Hinweis!");
    EXPECT_EQ(form.Options().owner, main.get());
    EXPECT_EQ(box.lblMessage->Caption(), "Sie haben nicht den");
    EXPECT_EQ(box.lblLink->Caption(), "Skin Selektor");
    EXPECT_EQ(box.lblTrailer->Caption(), "installiert");
    EXPECT_EQ(box.btnOk->Caption(), "Ok");
    bool was_modal = false;
    windows.OnModal = [&](FakeForm& shown) {
      ASSERT_EQ(&shown, &form);
      was_modal = true;
      ui::Surface& s = shown.GetSurface();
      // The message and trailer are plain text; only the link opens anything.
      ClickAt(s, Middle(box.layout().message));
      ClickAt(s, Middle(box.layout().trailer));
      EXPECT_TRUE(opened.empty());
      ClickAt(s, Middle(box.layout().link));
      EXPECT_TRUE(shown.Visible());
      switch (how) {
        case Close::kOk: ClickAt(s, Middle(box.layout().button)); break;
        case Close::kEnter: EXPECT_TRUE(shown.OnKeyDown(0x0D)); break;
        case Close::kEscape: EXPECT_TRUE(shown.OnKeyDown(0x1B)); break;
      }
      EXPECT_TRUE(shown.Closed());
    };
    box.ShowModal(main->ScreenBounds());
    EXPECT_TRUE(was_modal);
    EXPECT_EQ(opened, std::vector<std::string>{kSkinSelector});
    // Centred on the window it was asked over.
    const ui::Rect at = form.ScreenBounds();
    EXPECT_EQ(at.left + at.Width() / 2, main->ScreenBounds().left + main->ScreenBounds().Width() / 2);
    EXPECT_EQ(at.top + at.Height() / 2, main->ScreenBounds().top + main->ScreenBounds().Height() / 2);
  }
}

TEST_F(LinkBoxTest, TheIconTellsAWarningFromAnError) {
  LinkDialogTexts texts{"You have not installed", "", "Attention!", "Skin Selector", kSkinSelector};
  texts.icon = PromptIcon::kWarning;
  LinkBox warning(windows, main.get(), skin, texts);
  texts.icon = PromptIcon::kError;
  LinkBox error(windows, main.get(), skin, texts);
  const ui::Bitmap w = warning.form().GetSurface().RenderAll();
  const ui::Bitmap e = error.form().GetSurface().RenderAll();
  // The middle of the icon: amber for a warning, red for an error.
  const ui::Point c{warning.layout().icon.left + 16, warning.layout().icon.top + 26};
  const ui::Color wc = w.At(c.x, c.y), ec = e.At(c.x, c.y);
  EXPECT_GT(ui::GreenOf(wc), 150) << std::hex << wc;
  EXPECT_LT(ui::GreenOf(ec), 100) << std::hex << ec;
  EXPECT_GT(ui::RedOf(ec), 200) << std::hex << ec;
}

// The skin model in the picker: after the first choice, in an automatic install whose game has
// no Skin Selector archive, a click on it raises the warning box over the picker; the choice
// stays, the picker stays open, and the box's link opens the Skin Selector page. With the archive
// in place the same click is an ordinary choice.
class SkinCaseTest : public PackageRun {
 protected:
  void LoadCatalogue() {
    ASSERT_TRUE(skin::DefaultSkin::Load(&skin));
    const std::vector<CataloguePage> pages = {
        {1, "[1]\nen=All\n",
         {{400, SmallPng(ui::Rgb(200, 0, 0)), Sheet(400, "Infernus", {"infernus.dff"})},
          {43948, SmallPng(ui::Rgb(0, 200, 0)), Sheet(43948, "Skin", {"null"})}}}};
    testing::PackageBytes p;
    p.Count(4).Raw('V', 1, V1(0)).Raw('V', 3, V3({{10, 400, ""}})).Raw('V', 6, V6Payload(216584, pages));
    p.Screenshots({{4, "shot"}}).Count(0);
    Install(p);
    PackageComponents& c = Load();
    c.manager().AutoInstall = true;
    c.manager().wGamePath(kGame);
    ui::FormOptions options;
    options.client_size = {1095, 601};
    main = windows.CreateForm(options);
    rpm = std::make_unique<TfrmRPM>(windows, main.get(), skin);
    FillModelPages(rpm->ModelPages(), c.lblReplaseModel, "en");
    ShowLinkDialogsInBoxes(windows, skin, *main, &rpm->form(), c);
  }

  // Clicks the skin model in the open picker; the boxes shown meanwhile are recorded (their link
  // clicked first when `click_link`).
  void ClickSkinModel(bool click_link) {
    auto& pages = rpm->ModelPages();
    rpm->form().Show();
    pages.Layout();
    const auto& images = pages.Pages()[0].images;
    ASSERT_EQ(images[0].number, 43948);
    windows.OnModal = [&](FakeForm& box) {
      boxes.push_back({box.Caption(), box.Options().owner, rpm->form().Visible()});
      auto* link = box.GetSurface().Find("lblLink");
      ASSERT_NE(link, nullptr);
      if (click_link) ClickAt(box.GetSurface(), Middle(link->BoundsRect()));
      box.Close();
    };
    ClickAt(rpm->form().GetSurface(), Middle(images[0].rect));
  }

  struct Shown {
    std::string caption;
    ui::Form* owner;
    bool picker_open;
  };
  std::vector<Shown> boxes;
  ui::testing::FixedText text{7, 14};
  FakeWindowSystem windows{&text};
  skin::DefaultSkin skin;
  std::unique_ptr<ui::Form> main;
  std::unique_ptr<TfrmRPM> rpm;
};

TEST_F(SkinCaseTest, WithoutTheSkinArchiveTheWarningBoxKeepsTheChoiceAndItsLinkOpensThePage) {
  LoadCatalogue();
  TWMReplaseModel& models = components_->lblReplaseModel;
  ASSERT_EQ(models.ChosenNumber(), 400u);
  ClickSkinModel(true);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Attention!");
  EXPECT_EQ(boxes[0].owner, &rpm->form());
  EXPECT_TRUE(boxes[0].picker_open);
  EXPECT_TRUE(rpm->form().Visible());
  EXPECT_EQ(models.ChosenNumber(), 400u);
  EXPECT_EQ(components_->manager().DescriptionStore().ReadString("RPM", "REPLASE_MODEL", ""), "400");
  EXPECT_EQ(fake_.shell.opened_urls(), std::vector<std::string>{kSkinSelector});
  // Nothing but the box was asked of the user.
  EXPECT_TRUE(windows.Boxes().empty());
}

TEST_F(SkinCaseTest, WithTheSkinArchiveOrInAManualInstallTheSkinModelIsChosen) {
  for (bool manual : {true, false}) {
    SCOPED_TRACE(manual ? "manual" : "automatic, archive in place");
    boxes.clear();
    LoadCatalogue();
    if (manual) components_->manager().AutoInstall = false;
    else fake_.files.WriteWholeFile(std::string(kGame) + "cleo\\skin.img", "VER2");
    ClickSkinModel(false);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(components_->lblReplaseModel.ChosenNumber(), 43948u);
    EXPECT_FALSE(rpm->form().Visible());
    EXPECT_TRUE(fake_.shell.opened_urls().empty());
  }
}

// The import meeting the missing archive asks through the same kind of box, an error this
// time, over the main window.
TEST_F(SkinCaseTest, TheImportsErrorBoxComesOverTheMainWindow) {
  LoadCatalogue();
  windows.OnModal = [&](FakeForm& box) {
    boxes.push_back({box.Caption(), box.Options().owner, rpm->form().Visible()});
    box.Close();
  };
  components_->WMActionGTAInstallSA1.ShowLinkDialog("You have not installed", "", "Error", "Skin Selector",
                                                    kSkinSelector);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].owner, main.get());
}

}  // namespace
}  // namespace quillon::gametest
