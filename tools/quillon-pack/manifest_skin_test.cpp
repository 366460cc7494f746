#include "tools/quillon-pack/manifest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "installer/app/main/skin_check.h"
#include "installer/app/skin_manager/skin_manager.h"
#include "installer/package/action_manager.h"
#include "installer/actions/xteg_data.h"
#include "installer/package/mod_description_data.h"
#include "installer/package/screenshots_reader.h"
#include "installer/package/testing/file_bytes.h"
#include "installer/package/testing/pe_fixture.h"
#include "installer/platform/fake/fake_env.h"
#include "installer/ui/bitmap.h"
#include "installer/ui/picture.h"

namespace quillon::pack {
namespace {

using testing::Put;

TEST(PackSkinTest, TheSkinBlockReadsBackAsItWasGiven) {
  FakeEnv fake;
  Put(fake.files, "Quillon.exe", testing::MakePeFixture().bytes);
  const std::vector<std::uint8_t> png = ui::EncodePng(ui::Bitmap(3, 2, ui::Rgb(9, 8, 7)));
  Put(fake.files, "mod/art/skin.png", std::string(png.begin(), png.end()));
  const std::string document = R"({"frmMain":{"Caption":"Skinned"}})";
  Put(fake.files, "mod/skin.json", document);
  Put(fake.files, "mod/manifest.json",
      R"({"mod": {"name": "M"}, "skin": {"atlas": "art/skin.png", "document": "skin.json"}})");
  ASSERT_EQ(fake.files.MakeDirectories("out"), err::kSuccess);
  const Status s = PackInstaller(fake.files, "mod/manifest.json", "Quillon.exe", "out/Installer.exe",
                                 CheckSkin);
  ASSERT_TRUE(s) << s.message();

  TWMActionManager manager(fake.env());
  TWMModDescriptionData v1;
  TWMScrinsReader v2;
  TWMXTEGData v3;
  TWMSkinData record;
  TWMSkinManager skin;
  skin.Attach(record);
  v1.wActionManager(&manager);
  v2.wActionManager(&manager);
  v3.wActionManager(&manager);
  record.wActionManager(&manager);
  manager.wCurrentLanguage("EN");
  manager.wFileName("out/Installer.exe");
  ASSERT_TRUE(manager.LoadData()) << manager.PackageError();
  EXPECT_TRUE(skin.LastError().ok()) << skin.LastError().message();
  EXPECT_EQ(skin.JsonText(), document);
  EXPECT_EQ(skin.Atlas().size(), (ui::Size{3, 2}));
  EXPECT_EQ(skin.Atlas().At(2, 1), ui::Rgb(9, 8, 7));
  record.wActionManager(nullptr);
}

// A skin the installer would refuse is refused when the package is built, with one line that
// names the first fault; nothing is written.
TEST(PackSkinTest, SkinsTheWindowWouldRefuseAreRefusedWhole) {
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += R"({"a":)";
  deep += "1" + std::string(20000, '}');
  const struct {
    std::string document;
    std::string message;
  } cases[] = {
      {R"({"frmMain":{"SPImageScroll":{"SpaceImages":-100}}})", "SpaceImages"},
      {R"({"frmMain":{"Caption":"x","imgNone":{"Left":1},"Color":"reddish"}})", "reddish"},
      {R"({"frmMain":{"Background":{"left":0,"top":0,"width":9,"height":1}}})", "atlas"},
      {R"({"frmRPM":{"Color":"nope"}})", "nope"},
      {R"({"frmMain":{"Caption":"x")", "JSON"},
      {R"({"frmMain":)" + deep + "}", "nests deeper"},
  };
  for (const auto& c : cases) {
    FakeEnv fake;
    Put(fake.files, "Quillon.exe", testing::MakePeFixture().bytes);
    const std::vector<std::uint8_t> png = ui::EncodePng(ui::Bitmap(3, 2, ui::Rgb(9, 8, 7)));
    Put(fake.files, "mod/skin.png", std::string(png.begin(), png.end()));
    Put(fake.files, "mod/skin.json", c.document);
    Put(fake.files, "mod/manifest.json",
        R"({"mod": {"name": "M"}, "skin": {"atlas": "skin.png", "document": "skin.json"}})");
    ASSERT_EQ(fake.files.MakeDirectories("out"), err::kSuccess);
    const Status s = PackInstaller(fake.files, "mod/manifest.json", "Quillon.exe",
                                   "out/Installer.exe", CheckSkin);
    EXPECT_FALSE(s) << c.message;
    EXPECT_NE(s.message().find(c.message), std::string::npos) << s.message();
    EXPECT_EQ(s.message().find('\n'), std::string::npos) << s.message();
    EXPECT_FALSE(fake.files.FileExists("out/Installer.exe")) << c.message;
  }
}

TEST(PackSkinTest, BadSkinEntriesAreRefused) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"("skin": {"atlas": "a.jpg", "document": "s.json"})", "skin.atlas must name a .png file"},
      {R"("skin": {"atlas": "a.png"})", "document"},
      {R"("skin": {"atlas": "a.png", "document": "s.json", "extra": 1})", "extra"},
      {R"("skin": {"atlas": "missing.png", "document": "s.json"})", "skin.atlas: cannot open"},
  };
  for (const auto& [entry, message] : cases) {
    FakeEnv fake;
    Put(fake.files, "Quillon.exe", testing::MakePeFixture().bytes);
    Put(fake.files, "mod/s.json", std::string("{}"));
    Put(fake.files, "mod/manifest.json", R"({"mod": {"name": "M"}, )" + entry + "}");
    ASSERT_EQ(fake.files.MakeDirectories("out"), err::kSuccess);
    const Status s = PackInstaller(fake.files, "mod/manifest.json", "Quillon.exe", "out/Installer.exe");
    EXPECT_FALSE(s) << entry;
    EXPECT_NE(s.message().find(message), std::string::npos) << s.message();
    EXPECT_FALSE(fake.files.FileExists("out/Installer.exe")) << entry;
  }
}

}  // namespace
}  // namespace quillon::pack
