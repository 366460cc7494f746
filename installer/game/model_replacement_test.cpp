#include "installer/game/model_replacement.h"

#include "installer/game/testing/game_fixture.h"
#include "installer/game/testing/engine_rig.h"

namespace quillon::gametest {
namespace {

using testing::PackageBytes;

class ReplaseModelTest : public PackageRun {
 protected:
  void Package(const std::vector<Tag>& tags, const std::vector<std::uint8_t>& v6) {
    PackageBytes p;
    p.Count(4).Raw('V', 1, V1(0)).Raw('V', 3, V3(tags)).Raw('V', 6, v6);
    p.Screenshots({{4, "shot"}}).Count(0);
    Install(p);
  }
  static std::vector<CataloguePage> Pages() {
    return {{1, "[1]\nen=All\n",
             {{400, "p400", Sheet(400, "Infernus", {"infernus.dff"})},
              {401, "p401", Sheet(401, "Cheetah", {"cheetah.dff"})}}},
            {2, "[2]\nen=Sport\n", {{402, "p402", Sheet(402, "Banshee", {"banshee.dff"})}}}};
  }
};

TEST_F(ReplaseModelTest, DefaultModelIsChosenAndItsNamesBecomeTheDefaults) {
  Package({{10, 401, ""}}, V6Payload(216584, Pages()));
  EngineComponents& c = Load();
  TWMReplaseModel& model = c.lblReplaseModel;
  const TSPMemIniFile& store = c.manager().DescriptionStore();
  EXPECT_TRUE(model.ReplaceButtonVisible());
  EXPECT_EQ(model.ReplaceButtonCaption(), "Change");
  EXPECT_EQ(model.ChosenNumber(), 401u);
  EXPECT_EQ(model.ModelText(), "Cheetah");
  EXPECT_EQ(model.ModelCaptionText(), "Replaces:");
  EXPECT_EQ(store.ReadString("DEFAULT_N3", "0", ""), "cheetah.dff");
  EXPECT_EQ(store.ReadString("N3", "0", ""), "cheetah.dff");
  EXPECT_EQ(store.ReadString("RPM", "REPLACE_MODEL", ""), "401");
  EXPECT_EQ(store.ReadString("RPM", "REPLASE_MODEL_NAME", ""), "Cheetah");
  // The sport page's model is also on the all-models page.
  ASSERT_EQ(model.Pages().size(), 2u);
  EXPECT_EQ(model.Pages()[0].images.size(), 3u);
  // The following block (screenshots) was read in its place.
  EXPECT_EQ(c.WMScrinsReader.GetDataSize() > 0, true);

  c.manager().wCurrentLanguage("RU");
  model.SetLanguage();
  EXPECT_EQ(model.ModelText(), "Cheetah (ru)");
  EXPECT_EQ(model.ModelCaptionText(), "Заменяет:");
  model.Finish();
  EXPECT_FALSE(model.ReplaceButtonVisible());
}

TEST_F(ReplaseModelTest, WithoutTheBuiltForModelTheCatalogueEndsAfterItsFirstModel) {
  Package({}, V6Payload(5, Pages()));
  EngineComponents& c = Load();  // the remainder is read past: the next block still loads
  EXPECT_FALSE(c.lblReplaseModel.ReplaceButtonVisible());
  ASSERT_EQ(c.lblReplaseModel.Pages().size(), 1u);
  EXPECT_EQ(c.lblReplaseModel.Pages()[0].images.size(), 1u);
  EXPECT_FALSE(c.lblReplaseModel.ChoiceApplied());
  // The uninstaller gets the block as it was.
  EXPECT_EQ(c.lblReplaseModel.GetDataSize(), V6Payload(5, Pages()).size());
}

TEST_F(ReplaseModelTest, AnEmptyLastPageLeavesABlockWithNoPages) {
  Package({}, V6Payload(216584, {{1, "", {}}}));
  EngineComponents& c = Load();
  std::vector<std::uint8_t> data(c.lblReplaseModel.GetDataSize());
  c.lblReplaseModel.GetData(data.data());
  EXPECT_EQ(data, std::vector<std::uint8_t>({0x08, 0x4e, 0x03, 0x00, 0, 0}));
}

TEST_F(ReplaseModelTest, InstalledModelsFromTheRegistryBecomeTheDisabledNames) {
  const std::string key = "SOFTWARE\\Halvorn\\GTA San Andreas\\ABC\\models";
  fake_.registry.WriteString(RegistryRoot::kLocalMachine, key + "\\400", "name", "Red car");
  fake_.registry.CreateKey(RegistryRoot::kLocalMachine, key + "\\401");
  Package({{10, 400, ""}}, V6Payload(216584, Pages()));
  EngineComponents& c = Load();
  std::string path = "name", data = key;
  c.lblReplaseModel.SetAccount(path, data);
  EXPECT_EQ(c.lblReplaseModel.DisabledNames(), (std::vector<std::string>{"400=Red car", "401="}));
  path = "other";
  c.lblReplaseModel.SetAccount(path, data);
  EXPECT_TRUE(c.lblReplaseModel.DisabledNames().empty());
}

TEST_F(ReplaseModelTest, TagBlockWritesBackTheStoresTextsAndValues) {
  Package({{1, 0, "site"}, {4, 77, "Иван Ё"}, {2, 0, ""}, {10, 0, ""}}, V6Payload(0, {}));
  EngineComponents& c = Load();
  TSPMemIniFile& store = c.manager().DescriptionStore();
  EXPECT_EQ(store.ReadString("UPLOADER_DESCRIPTION", "UPLOADER_NAME", ""), "Иван Ё");
  EXPECT_EQ(store.ReadString("AUTOR_DESCRIPTION", "AUTOR_WEB", ""), "site");
  EXPECT_EQ(store.ReadString("XTags", "2", "null"), "");
  store.WriteString("XTags", "1", "a longer site");
  store.WriteString("XTags", "10_ID", "400.9");
  std::vector<std::uint8_t> data(c.WMXTEGData1.GetDataSize());
  c.WMXTEGData1.GetData(data.data());
  EXPECT_EQ(data, V3({{1, 0, "a longer site"}, {4, 77, "Иван Ё"}, {2, 0, ""}, {10, 400, ""}}));
}

}  // namespace
}  // namespace quillon::gametest
