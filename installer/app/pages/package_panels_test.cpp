#include "installer/app/pages/package_panels.h"

#include "installer/app/pages/testing/page_controls.h"
#include "installer/app/testing/package_run.h"
#include "installer/game/testing/game_fixture.h"
#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/testing/fixed_text.h"

namespace quillon::gametest {
namespace {

class PackagePanelsTest : public PackageRun {
 protected:
  PackagePanelsTest() : windows(&text) {
    EXPECT_TRUE(skin::DefaultSkin::Load(&skin));
    form = windows.CreateForm({});
    pages = std::make_unique<MainPages>(windows, *form, skin);
    // As the window wires it before loading: the strip fills while the package loads.
    rig_.prepare = [this](PackageComponents& c) { FeedScreenshotsTo(c, *pages); };
  }

  void Package(const std::vector<Tag>& tags) {
    ModDescription mod;
    mod.name = "Camera";
    mod.description = "A first-person view.";
    std::vector<std::uint8_t> v1;
    BuildModDescription(mod, &v1);
    const std::vector<std::uint8_t> png = ui::EncodePng(ui::Bitmap(40, 30, ui::kWhite));
    testing::PackageBytes p;
    p.Count(4).Raw('V', 1, v1).Raw('V', 3, V3(tags)).Raw('V', 6, V6Payload(216584, Pages()));
    p.Screenshots({{4, std::string(png.begin(), png.end())}, {4, "not a picture"}, {4, std::string(png.begin(), png.end())}});
    p.Count(0);
    Install(p);
  }
  static std::vector<CataloguePage> Pages() {
    return {{1, "[1]\nen=All\n", {{400, "p400", Sheet(400, "Infernus", {"infernus.dff"})}}}};
  }

  ui::testing::FixedText text;
  ui::fake::FakeWindowSystem windows;
  skin::DefaultSkin skin;
  std::unique_ptr<ui::Form> form;
  std::unique_ptr<MainPages> pages;
};

TEST_F(PackagePanelsTest, PanelsCarryThePackagesTextsWithCaptionsInTheLanguage) {
  Package({{3, 0, "Quillon developers"}, {2, 0, "team@example.org"}, {1, 0, "https://example.org"},
           {4, 0, "Иван Ё"}, {10, 400, ""}});
  PackageComponents& c = Load();
  struct Case {
    const char* language;
    const char* autor, *web, *uploader;
  } cases[] = {{"EN", "Autor:", "Web Site to Autor:", "Uploader:"},
               {"DE", "Der Autor:", "Seite:", "Uploader:"},
               {"RU", "Автор:", "Сайт автора:", "Добавил:"}};
  for (const Case& k : cases) {
    DescriptionPanels p = PanelsFromPackage(c, k.language);
    EXPECT_EQ(p.mod_name, "Camera");
    EXPECT_EQ(p.description, "A first-person view.");
    EXPECT_EQ(p.autor_caption, k.autor);
    EXPECT_EQ(p.autor_name, "Quillon developers");
    EXPECT_EQ(p.email_caption, "Email:");
    EXPECT_EQ(p.email, "team@example.org");
    EXPECT_EQ(p.web_caption, k.web);
    EXPECT_EQ(p.web, "https://example.org");
    EXPECT_EQ(p.uploader_caption, k.uploader);
    EXPECT_EQ(p.uploader_name, "Иван Ё");
  }
  // Two of the three pictures decode; the strip holds those.
  const auto& strip = quillon::testing::PageControls(*pages).Get<controls::TSPImageScroll>("SPImageScroll");
  EXPECT_EQ(strip.rImagesCount(), 2);

  ModelBlock m = ModelBlockFromPackage(c.lblReplaseModel);
  EXPECT_TRUE(m.visible);
  EXPECT_EQ(m.caption, "Replaces:");
  EXPECT_EQ(m.model_name, "Infernus");
  EXPECT_TRUE(m.show_change_button);
  EXPECT_EQ(m.change_caption, "Change");
}

TEST_F(PackagePanelsTest, MissingTagsLeaveTheirLinesEmpty) {
  Package({{3, 0, "Someone"}});
  PackageComponents& c = Load();
  DescriptionPanels p = PanelsFromPackage(c, "EN");
  EXPECT_EQ(p.autor_name, "Someone");
  EXPECT_TRUE(p.email.empty());
  EXPECT_TRUE(p.web.empty());
  EXPECT_TRUE(p.uploader_name.empty());
  pages->ShowPanels(p);
  pages->FitStrip();
  const quillon::testing::PageControls shown(*pages);
  EXPECT_TRUE(shown.Get("lblAutorName").Visible());
  EXPECT_FALSE(shown.Get("lblEmailText").Visible());
  EXPECT_FALSE(shown.Get("lblUploaderText").Visible());
}

}  // namespace
}  // namespace quillon::gametest
