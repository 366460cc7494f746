#include "installer/package/uninstaller_placement.h"

#include <gtest/gtest.h>

#include "installer/package/action_manager.h"
#include "installer/platform/fake/fake_env.h"

namespace quillon {
namespace {

constexpr const char* kGame = "C:\\Games\\GTA\\";

class UninstallerPlacementTest : public ::testing::Test {
 protected:
  UninstallerPlacementTest() {
    fake_.files.WriteWholeFile(std::string(kGame) + "gta_sa.exe", "MZ");
    manager_.wFileName("C:\\Downloads\\abc.exe");
    manager_.wGamePath(kGame);
  }

  FakeEnv fake_;
  TWMActionManager manager_{fake_.env()};
  UninstallerPlacement placement_;
};

TEST_F(UninstallerPlacementTest, ServiceFolderMadeOnceAndAnEarlierUninstallerKept) {
  ASSERT_TRUE(PlaceUninstaller(manager_, kGame, &placement_).ok());
  EXPECT_TRUE(fake_.files.DirectoryExists("C:\\Games\\GTA\\Halvorn"));
  EXPECT_TRUE(placement_.made_service_folder);
  EXPECT_EQ(manager_.UninstallerPath(), "C:\\Games\\GTA\\Halvorn\\Uninstall abc.exe");
  EXPECT_EQ(placement_.path, manager_.UninstallerPath());
  EXPECT_TRUE(manager_.CreatingUninstaller());

  fake_.files.WriteWholeFile(manager_.UninstallerPath(), "MZ");
  ASSERT_TRUE(PlaceUninstaller(manager_, "C:\\Games\\GTA", &placement_).ok());
  EXPECT_FALSE(placement_.made_service_folder);
  EXPECT_FALSE(placement_.creating);
  EXPECT_FALSE(manager_.CreatingUninstaller());
}

TEST_F(UninstallerPlacementTest, ReplacedModelNamesTheUninstallerAsOneSafeComponent) {
  const struct {
    std::string model;
    std::string path;
  } cases[] = {
      {"bmyst", "C:\\Games\\GTA\\Halvorn\\Uninstall(bmyst)abc.exe"},
      {"..\\..\\Windows\\x", "C:\\Games\\GTA\\Halvorn\\Uninstall(.._.._Windows_x)abc.exe"},
      {"a/b:c", "C:\\Games\\GTA\\Halvorn\\Uninstall(a_b_c)abc.exe"},
      {"..", "C:\\Games\\GTA\\Halvorn\\Uninstall abc.exe"},
      {std::string(300, 'm'),
       "C:\\Games\\GTA\\Halvorn\\Uninstall(" + std::string(100, 'm') + ")abc.exe"},
  };
  for (const auto& c : cases) {
    manager_.DescriptionStore().WriteString("RPM", "REPLASE_MODEL_NAME", c.model);
    ASSERT_TRUE(PlaceUninstaller(manager_, kGame, &placement_).ok());
    EXPECT_EQ(manager_.UninstallerPath(), c.path) << c.model;
  }
}

TEST_F(UninstallerPlacementTest, ManualModeMakesNoServiceFolder) {
  manager_.AutoInstall = false;
  fake_.files.MakeDirectories("C:\\Mods");
  ASSERT_TRUE(PlaceUninstaller(manager_, "C:\\Mods\\", &placement_).ok());
  EXPECT_FALSE(fake_.files.DirectoryExists("C:\\Mods\\Halvorn"));
  EXPECT_FALSE(placement_.made_service_folder);
}

// A service folder that cannot be made still leaves the manager set to write its uninstaller
// there, so that its run refuses to start and changes nothing.
TEST_F(UninstallerPlacementTest, ServiceFolderThatCannotBeMadeLeavesTheRunUnableToStart) {
  const struct {
    const char* name;
    void (*arrange)(MemoryFileSystem&);
    ErrorCode error;
  } cases[] = {
      {"refused", [](MemoryFileSystem& fs) { fs.Lock("C:\\Games\\GTA\\Halvorn", err::kAccessDenied); },
       err::kAccessDenied},
      {"a file of that name",
       [](MemoryFileSystem& fs) { fs.WriteWholeFile("C:\\Games\\GTA\\Halvorn", "x"); },
       err::kFileExists},
  };
  for (const auto& c : cases) {
    FakeEnv fake;
    fake.files.WriteWholeFile(std::string(kGame) + "gta_sa.exe", "MZ");
    c.arrange(fake.files);
    TWMActionManager manager(fake.env());
    manager.wFileName("C:\\Downloads\\abc.exe");
    manager.wGamePath(kGame);
    UninstallerPlacement placement;
    const Status status = PlaceUninstaller(manager, kGame, &placement);
    EXPECT_TRUE(status.IsIOError()) << c.name;
    EXPECT_EQ(status.code(), static_cast<std::uint32_t>(c.error)) << c.name;
    EXPECT_FALSE(placement.made_service_folder) << c.name;
    EXPECT_EQ(manager.UninstallerPath(), "C:\\Games\\GTA\\Halvorn\\Uninstall abc.exe") << c.name;
    EXPECT_TRUE(manager.CreatingUninstaller()) << c.name;
  }
}

}  // namespace
}  // namespace quillon
