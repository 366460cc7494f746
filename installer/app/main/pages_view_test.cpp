#include "installer/app/main/pages_view.h"

#include "installer/app/lang/window_languages.h"
#include "installer/app/pages/testing/page_controls.h"
#include "installer/app/picker/model_pages.h"
#include "installer/app/testing/package_run.h"
#include "installer/game/testing/game_fixture.h"
#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/testing/fixed_text.h"
#include "installer/ui/testing/small_png.h"

namespace quillon::gametest {
namespace {

using testing::PackageBytes;
using ui::testing::SmallPng;

constexpr const char* kModels = "SOFTWARE\\Halvorn\\GTA San Andreas\\";

// The window's view of a package whose catalogue holds three models, the mod built for 400.
class PagesViewTest : public PackageRun {
 protected:
  PagesViewTest() {
    EXPECT_TRUE(skin::DefaultSkin::Load(&skin));
    const std::vector<CataloguePage> catalogue = {
        {1, "[1]\nen=All\nru=Vse\n",
         {{400, SmallPng(ui::Rgb(200, 0, 0)), Sheet(400, "Infernus", {"infernus.dff"})},
          {401, SmallPng(ui::Rgb(0, 200, 0)), Sheet(401, "Cheetah", {"cheetah.dff"})}}},
        {2, "[2]\nen=Sport\nru=Sport (ru)\n", {{402, SmallPng(ui::Rgb(0, 0, 200)), Sheet(402, "Banshee", {"banshee.dff"})}}}};
    PackageBytes p;
    p.Count(4).Raw('V', 1, V1(0)).Raw('V', 3, V3({{10, 400, ""}})).Raw('V', 6, V6Payload(216584, catalogue));
    p.Screenshots({{4, "shot"}}).Count(0);
    Install(p);
    // Folder A has 400 replaced by another mod, folder B has 402.
    fake_.registry.WriteString(RegistryRoot::kLocalMachine, std::string(kModels) + "A\\models\\400", "name", "Red car");
    fake_.registry.WriteString(RegistryRoot::kLocalMachine, std::string(kModels) + "B\\models\\402", "name", "Blue car");
    models = &Load().lblReplaseModel;
    form = windows.CreateForm({});
    view = std::make_unique<PagesView>(windows, *form, skin);
    EXPECT_TRUE(languages.miLangManager.ChangeLanguage("EN"));
  }

  // The block is told of a game folder, as the manager does when the player picks one.
  void PickFolder(const std::string& folder) {
    std::string path = "name", data = std::string(kModels) + folder + "\\models";
    models->SetAccount(path, data);
  }
  controls::WTSPPageGraphicControl& picker() { return view->picker().ModelPages(); }
  quillon::testing::PageControls shown() { return quillon::testing::PageControls(view->pages()); }
  ui::Bitmap Welcome() { return shown().Get<ui::ImageControl>("imgRPM").GetPicture().bitmap(); }

  ui::testing::FixedText text{7, 14};
  ui::fake::FakeWindowSystem windows{&text};
  skin::DefaultSkin skin;
  TWMReplaseModel* models = nullptr;
  std::unique_ptr<ui::Form> form;
  std::unique_ptr<PagesView> view;
  WindowLanguages languages;
};

TEST_F(PagesViewTest, ReplacedMarksAndTheWelcomePictureFollowTheGameFolder) {
  PickFolder("A");
  view->ShowPackage(*components_, languages.miLangManager);
  EXPECT_EQ(picker().DisabledNameOf(400), "Red car");
  EXPECT_EQ(picker().DisabledNameOf(402), "");
  // The welcome page shows the chosen model as the picker does: on its replaced background here.
  const int page = PageOfModel(picker(), 400, models->AllModelsPage());
  ASSERT_GE(page, 0);
  ui::Bitmap welcome = Welcome();
  EXPECT_EQ(welcome.width(), skin.Get("picture_back_disable").width());
  EXPECT_EQ(welcome.height(), skin.Get("picture_back_disable").height());
  EXPECT_EQ(welcome.At(1, 1), ui::Rgb(200, 0, 0));
  EXPECT_EQ(welcome.At(64, 60), skin.Get("picture_back_disable").At(64, 60));

  PickFolder("B");
  EXPECT_EQ(picker().DisabledNameOf(400), "");
  EXPECT_EQ(picker().DisabledNameOf(402), "Blue car");
  welcome = Welcome();
  EXPECT_EQ(welcome.At(64, 60), skin.Get("picture_back").At(64, 60));

  // The skin model is never marked, whoever replaced it.
  fake_.registry.WriteString(RegistryRoot::kLocalMachine, std::string(kModels) + "B\\models\\43948", "name", "Skins");
  PickFolder("B");
  EXPECT_EQ(picker().DisabledNameOf(43948), "");
  EXPECT_EQ(picker().DisabledNameOf(402), "Blue car");
}

TEST_F(PagesViewTest, ALanguageChangeRewritesThePickersTexts) {
  PickFolder("A");
  view->ShowPackage(*components_, languages.miLangManager);
  EXPECT_EQ(picker().Tabs(), (std::vector<std::string>{"All", "Sport"}));
  ASSERT_TRUE(languages.miLangManager.ChangeLanguage("RU"));
  PassLanguageOn(languages.miLangManager, components_->manager());
  view->RefreshPanels(*components_, languages.miLangManager);
  EXPECT_EQ(picker().Tabs(), (std::vector<std::string>{"Vse", "Sport (ru)"}));
  std::vector<std::string> captions;
  for (const auto& image : picker().Pages()[0].images) captions.push_back(image.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Banshee (ru)", "Cheetah (ru)", "Infernus (ru)"}));
  EXPECT_EQ(picker().LabelDisableText, "\xD0\x97\xD0\xB0\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB5\xD0\xBD\xD0\xBE");
  EXPECT_EQ(shown().Label("lblReplaseModelText").Caption(), "Infernus (ru)");
}

}  // namespace
}  // namespace quillon::gametest
