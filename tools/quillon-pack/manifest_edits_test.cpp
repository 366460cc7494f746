// Text, settings and registry edits from a manifest, run by the installer's own components.
#include <gtest/gtest.h>

#include "installer/app/testing/edit_rig.h"
#include "tools/quillon-pack/manifest.h"

namespace quillon::pack {
namespace {

using quillon::testing::EditRig;

constexpr const char* kManifest = R"({
  "mod": {"name": "Edits", "number": 4242},
  "actions": [
    {"replace_string": [
      {"path": "data\\cfg.txt", "search": "speed ", "replacement": "9",
       "search_type": "begins", "replace_type": "insert_after", "inserting": false},
      {"path": "data\\cfg.txt", "search": "old=1", "replace_type": "delete"},
      {"path": "data\\cfg.txt", "search": "anchor", "replacement": "new=1",
       "search_type": 1, "replace_type": 2}]},
    {"settings": [{"path": "data\\handling.cfg", "key": "INFERNUS", "values": "5 6",
                   "key_index": 2}]},
    {"registry": [{"model": 411, "mod_id": 4242, "name": "Infernus"}]}
  ]
})";

TEST(ManifestEditsTest, PackedEditsInstallAndUninstall) {
  PackageContents contents;
  Status s = ParseManifest(kManifest, "", &contents);
  ASSERT_TRUE(s) << s.message();
  ASSERT_EQ(contents.actions.size(), 3u);
  const auto& edits = std::get<ReplaceStringAction>(contents.actions[0]).entries;
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[0].search_type, 0u);
  EXPECT_EQ(edits[0].replace_type, 2u);
  EXPECT_FALSE(edits[0].inserting);
  EXPECT_EQ(edits[1].search_type, 1u);  // "equals" unless told
  EXPECT_TRUE(edits[1].inserting);
  EXPECT_EQ(std::get<SettingsAction>(contents.actions[1]).entries[0].key_index, 2);
  EXPECT_EQ(std::get<RegistryAction>(contents.actions[2]).entries[0].name, "Infernus");

  EditRig rig;
  std::unique_ptr<File> out;
  ASSERT_EQ(rig.fake.files.Open("C:\\package.bin", OpenMode::kCreate, &out), err::kSuccess);
  s = WritePackage(rig.fake.files, contents, *out);
  ASSERT_TRUE(s) << s.message();
  out.reset();
  const std::string package = rig.fake.files.ReadWholeFile("C:\\package.bin").value();
  const std::vector<std::uint8_t> installer =
      quillon::testing::MakeInstaller(std::vector<std::uint8_t>(package.begin(), package.end()));
  rig.fake.files.WriteWholeFile(EditRig::kInstaller,
                                std::string(installer.begin(), installer.end()));

  const std::string cfg = "speed 1\r\nold=1\r\nanchor\r\n";
  const std::string handling = "INFERNUS 1 2\r\n";
  rig.Write("data\\cfg.txt", cfg);
  rig.Write("data\\handling.cfg", handling);
  ASSERT_FALSE(rig.Install().Failed());
  EXPECT_EQ(rig.Read("data\\cfg.txt"), "speed 9\r\nanchor\r\nnew=1\r\n");
  EXPECT_EQ(rig.Read("data\\handling.cfg"), "INFERNUS     5 6\r\n");
  EXPECT_TRUE(rig.fake.registry.KeyExists(
      RegistryRoot::kLocalMachine,
      "SOFTWARE\\Halvorn\\GTA San Andreas\\43B05DCD0720B299725698DF9965227A\\Models\\411"));

  rig.Uninstall();
  EXPECT_EQ(rig.Read("data\\cfg.txt"), cfg);
  EXPECT_EQ(rig.Read("data\\handling.cfg"), handling);
  EXPECT_FALSE(rig.fake.registry.KeyExists(
      RegistryRoot::kLocalMachine,
      "SOFTWARE\\Halvorn\\GTA San Andreas\\43B05DCD0720B299725698DF9965227A\\Models\\411"));
}

TEST(ManifestEditsTest, BadEditsAreNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"replace_string": [{"path": "..\\x.txt", "search": "a"}]})",
       "actions[0].replace_string[0].path"},
      {R"({"replace_string": [{"path": "x.txt", "search": "a", "replace_type": "swap"}]})",
       "actions[0].replace_string[0].replace_type"},
      {R"({"replace_string": [{"path": "x.txt"}]})", "actions[0].replace_string[0].search"},
      {R"({"settings": [{"path": "h.cfg", "key": "A", "key_index": 300}]})",
       "actions[0].settings[0].key_index"},
      {R"({"settings": [{"path": "C:\\h.cfg", "key": "A"}]})", "actions[0].settings[0].path"},
      {R"({"registry": [{"mod_id": 1}]})", "actions[0].registry[0].model"},
      {R"({"registry": [{"model": 1, "colour": 2}]})", "actions[0].registry[0].colour"},
  };
  for (const auto& [action, field] : cases) {
    const std::string manifest =
        std::string(R"({"mod": {"name": "x"}, "actions": [)") + action + "]}";
    PackageContents contents;
    Status s = ParseManifest(manifest, "", &contents);
    if (s) s = ValidatePackage(contents);
    EXPECT_FALSE(s) << action;
    EXPECT_NE(s.message().find(field), std::string::npos) << s.message();
  }
}

}  // namespace
}  // namespace quillon::pack
