/*
 * Tests FillModelPages and PageOfModel against a model-replacement block loaded from a built
 * package, inside a picker window on a fake window system. LoadModels installs a package whose
 * catalogue has two pages. It writes a replacing mod's name for model 400 into the fake registry,
 * under the key it then hands to the block as its account, and returns the block. Each test loads
 * the default skin and fills the picker's pages. It then checks the tabs, captions, pictures and
 * replaced marks, the page lookup, or a click on a model.
 */
#include "installer/app/picker/model_pages.h"

#include "installer/app/picker/rpm_window.h"
#include "installer/app/testing/package_run.h"
#include "installer/game/testing/game_fixture.h"
#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/testing/fixed_text.h"
#include "installer/ui/testing/small_png.h"

namespace quillon::gametest {
namespace {

using testing::PackageBytes;
using ui::testing::SmallPng;

class ModelPagesTest : public PackageRun {
 protected:
  TWMReplaseModel& LoadModels() {
    // Page 1 lists 400 with a small red PNG and 401 with bytes that are not a picture; page 2
    // lists 402 with a blue PNG.
    const std::vector<CataloguePage> pages = {
        {1, "[1]\nen=All\n",
         {{400, SmallPng(ui::Rgb(200, 0, 0)), Sheet(400, "Infernus", {"infernus.dff"})},
          {401, "not a picture", Sheet(401, "Cheetah", {"cheetah.dff"})}}},
        {2, "[2]\nen=Sport\n", {{402, SmallPng(ui::Rgb(0, 0, 200)), Sheet(402, "Banshee", {"banshee.dff"})}}}};
    PackageBytes p;
    p.Count(4).Raw('V', 1, V1(0)).Raw('V', 3, V3({{10, 401, ""}})).Raw('V', 6, V6Payload(216584, pages));
    p.Screenshots({{4, "shot"}}).Count(0);
    Install(p);
    PackageComponents& c = Load();
    const std::string key = "SOFTWARE\\Halvorn\\GTA San Andreas\\ABC\\models";
    // This value is what the first test expects as model 400's disabled text and in its hint.
    fake_.registry.WriteString(RegistryRoot::kLocalMachine, key + "\\400", "name", "Red car");
    std::string path = "name", data = key;
    c.lblReplaseModel.SetAccount(path, data);
    return c.lblReplaseModel;
  }

  ui::testing::FixedText text{7, 14};
  ui::fake::FakeWindowSystem windows{&text};
  skin::DefaultSkin skin;
};

TEST_F(ModelPagesTest, PagesShowTheCatalogueWithReplacedModelsDisabled) {
  TWMReplaseModel& models = LoadModels();
  ASSERT_TRUE(skin::DefaultSkin::Load(&skin));
  TfrmRPM rpm(windows, nullptr, skin);
  auto& pages = rpm.ModelPages();
  FillModelPages(pages, models, "en");
  ASSERT_EQ(pages.Pages().size(), 2u);
  EXPECT_EQ(pages.Tabs(), (std::vector<std::string>{"All", "Sport"}));
  const auto& first = pages.Pages()[0].images;
  // The first page collects every model, listed by name.
  ASSERT_EQ(first.size(), 3u);
  std::vector<std::string> captions;
  for (const auto& image : first) captions.push_back(image.caption);
  // Sorting by name puts Infernus (400) last, at index 2, and Cheetah (401) at index 1; Banshee
  // comes from the Sport page.
  EXPECT_EQ(captions, (std::vector<std::string>{"Banshee", "Cheetah", "Infernus"}));
  // Red at (1, 1) in a 4-pixel-wide bitmap shows the PNG decoded into the model's picture.
  EXPECT_EQ(first[2].picture.width(), 4);
  EXPECT_EQ(first[2].picture.At(1, 1), ui::Rgb(200, 0, 0));
  // Replaced by another mod: disabled, with the label and a hint naming that mod.
  EXPECT_FALSE(first[2].enabled);
  EXPECT_EQ(first[2].disabled_text, "Red car");
  EXPECT_EQ(pages.LabelDisableText, "Replaced");
  // The hint is the English phrase with the stored name put in place of <model>.
  EXPECT_EQ(pages.GenerateLangPhrase(first[2].disabled_text), "Model is replaced by Red car");
  // A picture that does not decode leaves the model blank but choosable.
  EXPECT_EQ(first[1].caption, "Cheetah");
  EXPECT_TRUE(first[1].picture.empty());
  EXPECT_TRUE(first[1].enabled);
}

// The picker opens on the page of the model the mod replaces: its own kind's page first.
TEST_F(ModelPagesTest, ThePageOfAModelPrefersItsOwnKind) {
  TWMReplaseModel& models = LoadModels();
  ASSERT_TRUE(skin::DefaultSkin::Load(&skin));
  TfrmRPM rpm(windows, nullptr, skin);
  auto& pages = rpm.ModelPages();
  FillModelPages(pages, models, "en");
  const struct {
    int number, page;
  } cases[] = {{402, 1}, {400, 0}, {999, -1}};
  for (const auto& c : cases) EXPECT_EQ(PageOfModel(pages, c.number, 0), c.page) << c.number;
}

TEST_F(ModelPagesTest, ClickingAModelAppliesTheChoiceAndClosesThePicker) {
  TWMReplaseModel& models = LoadModels();
  ASSERT_TRUE(skin::DefaultSkin::Load(&skin));
  TfrmRPM rpm(windows, nullptr, skin);
  auto& pages = rpm.ModelPages();
  FillModelPages(pages, models, "en");
  rpm.form().Show();
  // Tab 1 is made active and laid out first, so the rectangle of its single model is known before
  // its centre is clicked.
  pages.SetActiveTab(1);
  pages.Layout();
  const ui::Rect at = pages.Pages()[1].images[0].rect;
  const ui::Point p{at.left + at.Width() / 2, at.top + at.Height() / 2};
  // A move, a press and a release at the centre make a click; it selects 402 and closes the picker
  // through the page control's OnSelect.
  rpm.form().GetSurface().MouseMove(p, 0);
  rpm.form().GetSurface().MouseDown(ui::MouseButton::kLeft, p, ui::kLeftHeld);
  rpm.form().GetSurface().MouseUp(ui::MouseButton::kLeft, p, 0);
  EXPECT_EQ(models.ChosenNumber(), 402u);
  EXPECT_EQ(models.ModelText(), "Banshee");
  EXPECT_FALSE(rpm.form().Visible());
}

}  // namespace
}  // namespace quillon::gametest
