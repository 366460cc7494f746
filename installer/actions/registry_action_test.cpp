#include "installer/actions/registry_action.h"

#include <gtest/gtest.h>

#include "installer/actions/folder_hash.h"
#include "installer/game/testing/engine_rig.h"

namespace quillon {
namespace {

using testing::EditRig;
using testing::EntryPayload;

constexpr RegistryRoot kHklm = RegistryRoot::kLocalMachine;
const std::string kGameKey = "SOFTWARE\\Halvorn\\GTA San Andreas";
const std::string kHash = "43B05DCD0720B299725698DF9965227A";  // of "C:\Games\GTA\"

RegistryEntry Model(std::uint32_t model, std::uint32_t mod_id, const std::string& name) {
  RegistryEntry e;
  e.model = model;
  e.mod_id = mod_id;
  e.name = name;
  return e;
}

// Values of a key as "name=value" (DWORDs as "#n"), in their order.
std::vector<std::string> Values(MemoryRegistry& reg, const std::string& key) {
  for (const RegistryRecord& r : reg.Dump()) {
    if (r.root != kHklm || !EqualsIgnoreCase(r.key, key)) continue;
    std::vector<std::string> out;
    for (const RegistryValue& v : r.values) {
      out.push_back(v.name + "=" + (v.is_dword ? "#" + std::to_string(v.dword) : v.text));
    }
    return out;
  }
  return {"<no key " + key + ">"};
}

TEST(RegistryActionTest, FolderHashIsMd5OfUtf16) {
  EXPECT_EQ(FolderHash("C:\\Games\\GTA\\"), kHash);
  EXPECT_EQ(TWMRegistry::MD5("D:\\Игры\\GTA SA\\"), "D9CE3C98B3D1057D214C6955CB3D087F");
}

TEST(RegistryActionTest, InstallRecordsModelsAndTheUninstallerRemovesThem) {
  EditRig rig;
  rig.WriteInstaller(
      {{7, EntryPayload<RegistryEntry>({Model(411, 77, "Infernus"), Model(541, 77, "Bullet"),
                                        Model(411, 78, "Infernus 2")})}});
  ASSERT_FALSE(rig.Install().Failed());
  MemoryRegistry& reg = rig.fake.registry;
  EXPECT_EQ(Values(reg, kGameKey), std::vector<std::string>{"Account=#1"});
  EXPECT_EQ(Values(reg, kGameKey + "\\" + kHash),
            (std::vector<std::string>{"AccountNum=#1", "GameName=GTA San Andreas",
                                      "install=C:\\Games\\GTA\\"}));
  // The same model again replaces the earlier entry.
  EXPECT_EQ(Values(reg, kGameKey + "\\" + kHash + "\\Models\\411"),
            (std::vector<std::string>{"78=", "ID=78", "Name=Infernus 2"}));
  EXPECT_EQ(Values(reg, kGameKey + "\\" + kHash + "\\Models\\541"),
            (std::vector<std::string>{"77=", "ID=77", "Name=Bullet"}));

  EXPECT_EQ(rig.Uninstall().ChangedSinceInstall(), 0u);
  EXPECT_FALSE(reg.KeyExists(kHklm, kGameKey + "\\" + kHash + "\\Models\\411"));
  EXPECT_FALSE(reg.KeyExists(kHklm, kGameKey + "\\" + kHash + "\\Models\\541"));
  EXPECT_TRUE(reg.KeyExists(kHklm, kGameKey + "\\" + kHash));
}

TEST(RegistryActionTest, ANewRecordTakesTheNextAccountAndCountsIt) {
  EditRig rig;
  MemoryRegistry& reg = rig.fake.registry;
  reg.WriteDword(kHklm, kGameKey, "Account", 1);
  reg.WriteString(kHklm, kGameKey + "\\OTHER", "install", "D:\\GTA\\");
  reg.WriteString(kHklm, "SOFTWARE\\Halvorn\\Tessary\\X", "install", "C:\\Games\\GTA\\");
  rig.WriteInstaller({{7, EntryPayload<RegistryEntry>({Model(411, 77, "Infernus")})}});
  rig.Install();
  EXPECT_EQ(Values(reg, kGameKey + "\\" + kHash),
            (std::vector<std::string>{"AccountNum=#2", "GameName=GTA San Andreas(2)",
                                      "install=C:\\Games\\GTA\\"}));
  // Counted, so that the window's next record gets 3 rather than 2 again.
  EXPECT_EQ(Values(reg, kGameKey), std::vector<std::string>{"Account=#2"});
  EXPECT_FALSE(reg.KeyExists(kHklm, "SOFTWARE\\Halvorn\\Tessary\\X\\Models"));
}

TEST(RegistryActionTest, AnExistingRecordIsFoundByItsInstallValue) {
  EditRig rig;
  MemoryRegistry& reg = rig.fake.registry;
  reg.WriteString(kHklm, kGameKey + "\\SOMEKEY", "install", "c:\\games\\gta\\");
  rig.WriteInstaller({{7, EntryPayload<RegistryEntry>({Model(411, 77, "Infernus")})}});
  rig.Install();
  EXPECT_TRUE(reg.KeyExists(kHklm, kGameKey + "\\SOMEKEY\\Models\\411"));
  EXPECT_FALSE(reg.KeyExists(kHklm, kGameKey + "\\" + kHash));
}

TEST(RegistryActionTest, UninstallerWithoutARecordAndManualModeTouchNothing) {
  EditRig rig;
  MemoryRegistry& reg = rig.fake.registry;
  rig.WriteInstaller({{7, EntryPayload<RegistryEntry>({Model(411, 77, "Infernus")})}});
  rig.Run(EditRig::kInstaller, false);
  EXPECT_TRUE(reg.Dump().empty());

  rig.Install();
  const std::string models = kGameKey + "\\" + kHash + "\\Models\\411";
  ASSERT_TRUE(reg.KeyExists(kHklm, models));
  // The record belongs to another folder now: this folder's uninstaller finds none.
  reg.WriteString(kHklm, kGameKey + "\\" + kHash, "install", "E:\\Elsewhere\\");
  rig.Uninstall();
  EXPECT_TRUE(reg.KeyExists(kHklm, models));
}

// A model that another mod replaced after this install keeps that mod's record (its ID tells);
// the uninstall says it left it.
TEST(RegistryActionTest, TheUninstallerLeavesAModelRecordAnotherModTookOver) {
  EditRig rig;
  MemoryRegistry& reg = rig.fake.registry;
  rig.WriteInstaller({{7, EntryPayload<RegistryEntry>({Model(411, 77, "Infernus"),
                                                       Model(541, 77, "Bullet")})}});
  rig.Install();
  const std::string models = kGameKey + "\\" + kHash + "\\Models\\";
  reg.WriteString(kHklm, models + "411", "ID", "90");
  reg.WriteString(kHklm, models + "411", "Name", "Another car");
  EXPECT_EQ(rig.Uninstall().ChangedSinceInstall(), 1u);
  EXPECT_EQ(Values(reg, models + "411"),
            (std::vector<std::string>{"77=", "ID=90", "Name=Another car"}));
  EXPECT_FALSE(reg.KeyExists(kHklm, models + "541"));
  bool said = false;
  for (const std::string& line : rig.log) said |= line.find("model 411 was changed") != std::string::npos;
  EXPECT_TRUE(said);
}

}  // namespace
}  // namespace quillon
