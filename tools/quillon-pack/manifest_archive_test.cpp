// Archive imports and deletions and the model catalogue from a manifest, run by the installer's
// own components against archives made by the test.
#include <gtest/gtest.h>

#include "installer/game/testing/game_fixture.h"
#include "installer/app/testing/package_run.h"
#include "tools/quillon-pack/manifest.h"

namespace quillon::gametest {
namespace {

constexpr const char* kMod = "C:\\mod";

constexpr const char* kManifest = R"({
  "mod": {"name": "Car", "number": 144909},
  "tags": [{"number": 10, "value": 400}],
  "models": {
    "pages": [
      {"kind": 1, "captions": {"en": "All", "ru": "Все"},
       "models": [
         {"number": 400, "picture": "pictures/400.png", "names": {"en": "Infernus"},
          "files": ["infernus.dff", "infernus.txd"]},
         {"number": 401, "picture": "pictures/401.PNG",
          "names": {"en": "Cheetah", "ru": "Гепард"}, "files": ["cheetah.dff", "null"],
          "sections": {"HANDLING": {"mass": "1200"}}}]}]
  },
  "actions": [
    {"import": [{"source": "files/infernus.dff", "archive": "models/gta3.img"},
                {"source": "files/extra.dff", "archive": "models\\gta3.img", "name": "car1.dff"}]},
    {"delete_from_archive": [{"archive": "models\\gta3.img", "name": "old.dff"}]}
  ]
})";

class ManifestArchiveTest : public PackageRun {
 protected:
  void SetUp() override {
    fake_.files.MakeDirectories(std::string(kMod) + "\\files");
    fake_.files.MakeDirectories(std::string(kMod) + "\\pictures");
    fake_.files.WriteWholeFile(std::string(kMod) + "\\files\\infernus.dff", Pattern(3000, 'I'));
    fake_.files.WriteWholeFile(std::string(kMod) + "\\files\\extra.dff", Pattern(10, 'E'));
    fake_.files.WriteWholeFile(std::string(kMod) + "\\pictures\\400.png", "png400");
    fake_.files.WriteWholeFile(std::string(kMod) + "\\pictures\\401.PNG", "png401");
  }

  void Pack(const std::string& manifest) {
    PackageContents contents;
    Status s = pack::ParseManifest(manifest, kMod, &contents);
    ASSERT_TRUE(s) << s.message();
    std::unique_ptr<quillon::File> out;
    ASSERT_EQ(fake_.files.Open("C:\\package.bin", OpenMode::kCreate, &out), err::kSuccess);
    s = WritePackage(fake_.files, contents, *out);
    ASSERT_TRUE(s) << s.message();
    out.reset();
    const std::string package = File("C:\\package.bin");
    const std::vector<std::uint8_t> installer =
        testing::MakeInstaller(std::vector<std::uint8_t>(package.begin(), package.end()));
    fake_.files.WriteWholeFile(kInstaller, std::string(installer.begin(), installer.end()));
    fake_.files.MakeDirectories(std::string(kGame) + "Halvorn");
  }
};

std::string Gta3() {
  return SaArchiveBytes({{"old.dff", 1, Pattern(2048, 'o')},
                         {"infernus.dff", 2, Pattern(2048, 'i')},
                         {"cheetah.dff", 3, Pattern(2048, 'c')}});
}

TEST_F(ManifestArchiveTest, PackedImportDeleteAndCatalogueInstallAndUninstall) {
  const std::string gta3 = std::string(kGame) + "models\\gta3.img";
  fake_.files.WriteWholeFile(gta3, Gta3());
  Pack(kManifest);

  PackageComponents& c = Load();
  const auto& pages = c.lblReplaseModel.Pages();
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].images.size(), 2u);
  EXPECT_EQ(pages[0].images[1].caption, "Cheetah");
  EXPECT_EQ(pages[0].images[1].picture, std::vector<std::uint8_t>({'p', 'n', 'g', '4', '0', '1'}));
  EXPECT_TRUE(c.lblReplaseModel.ReplaceButtonVisible());
  EXPECT_EQ(c.lblReplaseModel.ChosenNumber(), 400u);
  // The sheet's further sections reach the description store with the choice.
  c.lblReplaseModel.ImageClick("Cheetah", 401, 1, pages[0].images[1].sheet);
  EXPECT_EQ(c.manager().DescriptionStore().ReadString("HANDLING", "mass", ""), "1200");
  EXPECT_EQ(c.manager().DescriptionStore().ReadString("RPM", "REPLASE_MODEL_NAME", ""), "Cheetah");
  Start();
  ASSERT_FALSE(c.manager().Failed());

  // infernus.dff went in as the chosen model's cheetah.dff; car1.dff was added; old.dff is gone.
  const auto view = ReaderView(File(gta3));
  ASSERT_EQ(view.size(), 3u);
  EXPECT_EQ(view[0].first, "infernus.dff");
  EXPECT_EQ(view[0].second, Pattern(2048, 'i'));
  EXPECT_EQ(view[1].first, "cheetah.dff");
  EXPECT_EQ(view[1].second.substr(0, 3000), Pattern(3000, 'I'));
  EXPECT_EQ(view[2].first, "car1.dff");
  EXPECT_EQ(view[2].second.substr(0, 10), Pattern(10, 'E'));

  Uninstall();
  ASSERT_FALSE(components_->manager().Failed());
  EXPECT_TRUE(ReaderView(File(gta3)) == ReaderView(Gta3()));
}

TEST_F(ManifestArchiveTest, ChangeableFalseHidesTheChangeButton) {
  std::string manifest = kManifest;
  manifest.replace(manifest.find("\"pages\""), 7, "\"changeable\": false, \"pages\"");
  Pack(manifest);
  EXPECT_FALSE(Load().lblReplaseModel.ReplaceButtonVisible());
}

TEST_F(ManifestArchiveTest, BadFieldsAreNamed) {
  const std::string tag = R"("tags": [{"number": 10, "value": 5}], )";
  const std::string model =
      R"({"number": 5, "picture": "a.png", "names": {"en": "A"}, "files": ["a.dff"]})";
  const std::pair<std::string, const char*> cases[] = {
      {R"("actions": [{"import": [{"source": "x.dff"}]}])", "actions[0].import[0].archive"},
      {R"("actions": [{"import": [{"source": "x.dff", "archive": "..\\gta3.img"}]}])",
       "actions[0].import[0].archive"},
      {R"("actions": [{"import": [{"source": "x.dff", "archive": "a.img",
                                   "name": "a_name_longer_than_23.dff"}]}])",
       "actions[0].import[0].name"},
      {R"("actions": [{"delete_from_archive": [{"archive": "a.img"}]}])",
       "actions[0].delete_from_archive[0].name"},
      {R"("actions": [{"delete_from_archive": [{"archive": "a.img", "name": ""}]}])",
       "actions[0].delete_from_archive[0].name"},
      {tag + R"("models": {"pages": [{"models": [{"number": 5, "picture": "a.jpg",
               "names": {"en": "A"}, "files": []}]}]})",
       "models.pages[0].models[0].picture"},
      {tag + R"("models": {"pages": [{"models": [{"number": 5, "picture": "a.png",
               "names": {"en": "A\r\n[N3]"}, "files": []}]}]})",
       "models.pages[0].models[0].names.en"},
      {tag + R"("models": {"pages": [{"models": [{"number": 5, "picture": "a.png",
               "names": {"en": "A"}}]}]})",
       "models.pages[0].models[0].files"},
      {tag + R"("models": {"pages": [{"kind": 70000, "models": []}]})", "models.pages[0].kind"},
      {tag + R"("models": {"pages": []})", "models.pages"},
      {tag + R"("models": {"pages": [{"models": [)" + model + R"(]}], "colour": 1})",
       "models.colour"},
      {R"("models": {"pages": [{"models": [)" + model + "]}]}", "tag {\"number\": 10"},
      {R"("tags": [{"number": 10, "value": 6}], "models": {"pages": [{"models": [)" + model +
           "]}]}",
       "tag {\"number\": 10"},
  };
  for (const auto& [body, field] : cases) {
    SCOPED_TRACE(body);
    PackageContents contents;
    Status s = pack::ParseManifest(R"({"mod": {"name": "M"}, )" + body + "}", kMod, &contents);
    if (s) s = ValidatePackage(contents);
    ASSERT_FALSE(s);
    EXPECT_NE(s.message().find(field), std::string::npos) << s.message();
  }
}

}  // namespace
}  // namespace quillon::gametest
