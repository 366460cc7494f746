#include "tools/quillon-pack/manifest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "installer/package/pe_reader.h"
#include "installer/package/testing/memory_file.h"
#include "installer/package/testing/file_bytes.h"
#include "installer/package/testing/pe_fixture.h"
#include "installer/platform/fake/memory_file_system.h"

namespace quillon::pack {
namespace {

using testing::Get;
using testing::Put;


constexpr const char* kManifest = R"({
  "mod": {"name": "Vantor", "type": 5, "number": 4242, "game": 2, "published": true,
          "default_path": "\\Games\\GTA San Andreas", "description": "A camera."},
  "screenshots": ["shots/one.PNG", "shots/two.jpeg", "/abs/three.bmp", "four.gif"],
  "tags": [{"number": 3, "text": "Author"}, {"number": 4, "value": 77, "text": "uploader"}],
  "actions": [
    {"copy": [{"source": "files/Vantor.sp"},
              {"source": "files/cfg.txt", "path": "Vantor.cfg", "folder": "DOCUMENTS"}]},
    {"delete": [{"path": "old.asi"}]},
    {"copy": []}
  ]
})";

TEST(ManifestTest, ReadsEveryFieldAndResolvesFilesAgainstItsFolder) {
  PackageContents contents;
  const Status s = ParseManifest(kManifest, "mods/vantor/", &contents);
  ASSERT_TRUE(s) << s.message();
  EXPECT_EQ(contents.mod.role, 1);
  EXPECT_EQ(contents.mod.name, "Vantor");
  EXPECT_EQ(contents.mod.type, 5u);
  EXPECT_EQ(contents.mod.number, 4242u);
  EXPECT_EQ(contents.mod.game, 2u);
  EXPECT_TRUE(contents.mod.published);
  EXPECT_EQ(contents.mod.default_path, "\\Games\\GTA San Andreas");
  EXPECT_EQ(contents.mod.description, "A camera.");
  EXPECT_EQ(contents.mod.uninstall_path, "");

  ASSERT_EQ(contents.screenshots.size(), 4u);
  EXPECT_EQ(contents.screenshots[0].kind, format::kPng);
  EXPECT_EQ(contents.screenshots[0].source, "mods/vantor/shots/one.PNG");
  EXPECT_EQ(contents.screenshots[1].kind, format::kJpeg);
  EXPECT_EQ(contents.screenshots[2].kind, format::kBmp);
  EXPECT_EQ(contents.screenshots[2].source, "/abs/three.bmp");
  EXPECT_EQ(contents.screenshots[3].kind, format::kGif);

  ASSERT_EQ(contents.tags.size(), 2u);
  EXPECT_EQ(contents.tags[0].number, 3u);
  EXPECT_EQ(contents.tags[0].value, 0u);
  EXPECT_EQ(contents.tags[1].value, 77u);
  EXPECT_EQ(contents.tags[1].text, "uploader");

  ASSERT_EQ(contents.actions.size(), 3u);
  const auto& copy = std::get<CopyAction>(contents.actions[0]);
  ASSERT_EQ(copy.files.size(), 2u);
  EXPECT_EQ(copy.files[0].source, "mods/vantor/files/Vantor.sp");
  EXPECT_EQ(copy.files[0].path, "files/Vantor.sp");
  EXPECT_EQ(copy.files[0].folder, "");
  EXPECT_EQ(copy.files[1].path, "Vantor.cfg");
  EXPECT_EQ(copy.files[1].folder, "DOCUMENTS");
  EXPECT_EQ(std::get<DeleteAction>(contents.actions[1]).files[0].path, "old.asi");
  EXPECT_TRUE(std::get<CopyAction>(contents.actions[2]).files.empty());
}

TEST(ManifestTest, MinimalManifestTakesDefaults) {
  PackageContents contents;
  ASSERT_TRUE(ParseManifest(R"({"mod": {"name": "M"}})", "", &contents));
  EXPECT_EQ(contents.mod.game, 2u);
  EXPECT_FALSE(contents.mod.published);
  EXPECT_TRUE(contents.screenshots.empty() && contents.tags.empty() && contents.actions.empty());
}

TEST(ManifestTest, ErrorsNameTheField) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"mod": {"name": "M"},})", "manifest is not valid JSON: parse error at line 1"},
      {"", "manifest is not valid JSON"},
      {R"([1, 2])", "manifest: must be a JSON object"},
      {R"({"actions": []})", "manifest: mod is missing"},
      {R"({"mod": {}})", "manifest: mod.name is missing"},
      {R"({"mod": {"name": ""}})", "manifest: mod.name must not be empty"},
      {R"({"mod": {"name": 5}})", "manifest: mod.name must be a text"},
      {R"({"mod": {"nmae": "M"}})", "manifest: unknown field mod.nmae"},
      {R"({"mod": {"name": "M"}, "extra": 1})", "manifest: unknown field extra"},
      {R"({"mod": {"name": "M", "number": -1}})", "manifest: mod.number must be a whole number"},
      {R"({"mod": {"name": "M", "game": 4294967296}})", "manifest: mod.game must be a whole number"},
      {R"({"mod": {"name": "M", "type": 1.5}})", "manifest: mod.type must be a whole number"},
      {R"({"mod": {"name": "M", "published": 1}})", "manifest: mod.published must be true or false"},
      {R"({"mod": {"name": "M"}, "screenshots": "a.png"})", "manifest: screenshots must be a list"},
      {R"({"mod": {"name": "M"}, "screenshots": ["a.tga"]})",
       "manifest: screenshots[0] \"a.tga\" is not a .png"},
      {R"({"mod": {"name": "M"}, "tags": [{"text": "x"}]})", "manifest: tags[0].number is missing"},
      {R"({"mod": {"name": "M"}, "actions": [{"copy": [], "delete": []}]})",
       "manifest: actions[0] must be an object with one field"},
      {R"({"mod": {"name": "M"}, "actions": [{"move": []}]})",
       "manifest: unknown action actions[0].move"},
      {R"({"mod": {"name": "M"}, "actions": [{"copy": [{"path": "x"}]}]})",
       "manifest: actions[0].copy[0].source must name a file"},
      {R"({"mod": {"name": "M"}, "actions": [{"delete": [{"path": "x", "size": 1}]}]})",
       "manifest: unknown field actions[0].delete[0].size"},
      {R"({"mod": {"name": "M"}, "actions": [{"delete": [{}]}]})",
       "manifest: actions[0].delete[0].path is missing"},
  };
  for (const auto& [json, message] : cases) {
    PackageContents contents;
    const Status s = ParseManifest(json, "", &contents);
    EXPECT_FALSE(s) << json;
    EXPECT_EQ(s.message().rfind(message, 0), 0u) << json << "\n -> " << s.message();
  }
}

class PackInstallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Put(fs_, "Quillon.exe", testing::MakePeFixture().bytes);
    Put(fs_, "mod/files/a.txt", std::string("alpha"));
    Put(fs_, "mod/shot.png", std::string("png"));
    ASSERT_EQ(fs_.MakeDirectories("out"), err::kSuccess);
  }
  Status Pack(const std::string& manifest) {
    Put(fs_, "mod/manifest.json", manifest);
    return PackInstaller(fs_, "mod/manifest.json", "Quillon.exe", "out/Installer.exe");
  }
  // Packs and checks that the failure changed nothing.
  Status PackFails(const std::string& manifest) {
    Put(fs_, "mod/manifest.json", manifest);
    const TreeSnapshot before = fs_.Snapshot();
    const Status s = PackInstaller(fs_, "mod/manifest.json", "Quillon.exe", "out/Installer.exe");
    EXPECT_EQ(fs_.Snapshot(), before) << manifest;
    return s;
  }
  MemoryFileSystem fs_;
};

TEST_F(PackInstallerTest, WritesAnInstallerFromFilesBesideTheManifest) {
  const Status s = Pack(R"({"mod": {"name": "M"}, "screenshots": ["shot.png"],
      "actions": [{"copy": [{"source": "files/a.txt", "path": "a.txt"}]}]})");
  ASSERT_TRUE(s) << s.message();
  const auto out = Get(fs_, "out/Installer.exe");
  ASSERT_TRUE(out.has_value());
  testing::MemoryFile file(*out);
  PeLayout layout;
  ASSERT_TRUE(ReadPeLayout(file, out->size(), &layout));
  EXPECT_EQ(layout.data_offset, Get(fs_, "Quillon.exe")->size());
  EXPECT_NE(std::string(out->begin(), out->end()).find("alpha"), std::string::npos);
}

// Model pictures are laid on the picker's 128 x 96 frames: a larger one is refused, with the size
// the picker expects.
TEST_F(PackInstallerTest, ModelPicturesMustFitThePickersFrame) {
  const auto png_header = [](std::uint32_t width, std::uint32_t height) {
    std::string b("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (std::uint32_t v : {width, height}) {
      for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>(v >> shift);
    }
    return b + std::string(5, '\0');
  };
  const std::string manifest = R"({"mod": {"name": "M"}, "tags": [{"number": 10, "value": 5}],
      "models": {"pages": [{"models": [{"number": 5, "picture": "car.png", "names": {"en": "A"},
                                        "files": ["a.dff"]}]}]}})";
  Put(fs_, "mod/car.png", png_header(128, 96));
  Status s = Pack(manifest);
  EXPECT_TRUE(s) << s.message();
  for (const auto& [width, height] : {std::pair{200u, 150u}, std::pair{129u, 10u}}) {
    Put(fs_, "mod/car.png", png_header(width, height));
    fs_.DeleteFile("out/Installer.exe");
    s = PackFails(manifest);
    EXPECT_EQ(s.message(), "manifest: models.pages[0].models[0].picture is " +
                               std::to_string(width) + " x " + std::to_string(height) +
                               " pixels; the model picker shows pictures of at most 128 x 96");
  }
  Put(fs_, "mod/car.png", std::string("not a picture"));
  EXPECT_EQ(PackFails(manifest).message(), "manifest: models.pages[0].models[0].picture is not a PNG picture");
}

TEST_F(PackInstallerTest, FailuresLeaveNoOutput) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"mod": {"name": "M"}, "actions": [{"copy": [{"source": "files/missing.txt"}]}]})",
       "actions[0].copy[0].source: cannot open \"mod/files/missing.txt\": file not found"},
      {R"({"mod": {"name": "M"}, "screenshots": ["nope.png"]})",
       "screenshots[0]: cannot open \"mod/nope.png\""},
      {R"({"mod": {"name": "M"}, "actions": [{"copy": [{"source": "../secret.txt"}]}]})",
       "actions[0].copy[0].path \"../secret.txt\" must be a relative path"},
      {R"({"mod": {"name": "M"}, "actions": [{"delete": [{"path": "a", "folder": "SYSTEM"}]}]})",
       "actions[0].delete[0].folder \"SYSTEM\" is not a known folder"},
      {R"({"mod": {"name": ")" + std::string(1024, 'x') + R"("}})",
       "mod.name is 1024 bytes long; the field holds at most 1023"},
      {R"({"mod": )", "manifest is not valid JSON"},
  };
  for (const auto& [json, message] : cases) {
    const Status s = PackFails(json);
    EXPECT_FALSE(s) << json;
    EXPECT_NE(s.message().find(message), std::string::npos) << s.message();
  }
  const Status s = PackInstaller(fs_, "mod/absent.json", "Quillon.exe", "out/Installer.exe");
  EXPECT_EQ(s.message(), "manifest: mod/absent.json cannot be opened: file not found");
}

}  // namespace
}  // namespace quillon::pack
