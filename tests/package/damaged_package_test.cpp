// A damaged installer or uninstaller is refused before it changes anything: every byte of a
// small uninstaller flipped in turn, and damage in an installer's payload.
#include <gtest/gtest.h>

#include <functional>

#include "installer/app/package_components.h"
#include "installer/package/package_writer.h"
#include "installer/package/testing/pe_fixture.h"
#include "installer/platform/fake/fake_env.h"
#include "installer/util/bytes.h"

namespace quillon {
namespace {

constexpr const char* kGame = "C:\\Games\\GTA\\";
constexpr const char* kInstaller = "C:\\Downloads\\mod.exe";
constexpr const char* kUninstaller = "C:\\Games\\GTA\\Halvorn\\Uninstall mod.exe";

class DamagedPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto stub = testing::MakePeFixture().bytes;
    fake_.files.WriteWholeFile("C:\\src\\stub.exe", std::string(stub.begin(), stub.end()));
    fake_.files.WriteWholeFile("C:\\src\\new.dat", "the mod's bytes");
    fake_.files.WriteWholeFile("C:\\src\\added.dat", "a file the mod adds");
    fake_.files.MakeDirectories(std::string(kGame) + "Halvorn");
    fake_.files.MakeDirectories("C:\\Downloads");
    fake_.files.WriteWholeFile(std::string(kGame) + "gta_sa.exe", "game");
    fake_.files.WriteWholeFile(std::string(kGame) + "data\\old.dat", "the game's own bytes");
    PackageContents contents;
    contents.mod.name = "Mod";
    contents.actions.push_back(CopyAction{{{"C:\\src\\new.dat", "data\\old.dat", ""},
                                           {"C:\\src\\added.dat", "added.dat", ""}}});
    const Status s = WriteInstallerFile(fake_.files, "C:\\src\\stub.exe", contents, kInstaller);
    ASSERT_TRUE(s) << s.message();
  }

  // Loads and runs `file`; false when it was refused or failed.
  bool Run(const std::string& file, bool install) {
    PackageComponents components(fake_.env());
    TWMActionManager& m = components.manager();
    m.SetSilent(true);
    m.wFileName(file);
    if (!m.LoadData()) return false;
    if (m.Installator != install) return false;
    m.wGamePath(kGame);
    m.SetUninstallerPath(kUninstaller);
    m.SetCreatingUninstaller(install);
    m.Start();
    return !m.Failed();
  }

  FakeEnv fake_;
};

// The PE checksum field and the certificate table entry: signing rewrites them, so the checksum
// reads them as zeros. Nothing in this system reads the first; a changed second one may only
// move where the package ends.
bool SigningField(const std::string& file, std::size_t i) {
  const std::size_t optional =
      LoadU32(reinterpret_cast<const std::uint8_t*>(file.data()) + 0x3C) + 24;
  return (i >= optional + 64 && i < optional + 68) || (i >= optional + 128 && i < optional + 136);
}

TEST_F(DamagedPackage, EveryByteOfAnUninstallerFlippedIsRefusedAndChangesNothing) {
  const TreeSnapshot before = fake_.files.Snapshot(kGame);
  ASSERT_TRUE(Run(kInstaller, true));
  const std::string uninstaller = fake_.files.ReadWholeFile(kUninstaller).value_or("");
  ASSERT_FALSE(uninstaller.empty());
  const TreeSnapshot installed = fake_.files.Snapshot(kGame);

  std::size_t accepted = 0;
  for (std::size_t i = 0; i < uninstaller.size(); ++i) {
    std::string damaged = uninstaller;
    damaged[i] = static_cast<char>(~damaged[i]);
    fake_.files.WriteWholeFile(kUninstaller, damaged);
    const TreeSnapshot with_damaged = fake_.files.Snapshot(kGame);
    if (!Run(kUninstaller, false)) {
      ASSERT_EQ(fake_.files.Snapshot(kGame), with_damaged) << "byte " << i;
      continue;
    }
    // Only where the checksum cannot look, and then the uninstall must be exact.
    ASSERT_TRUE(SigningField(uninstaller, i)) << "byte " << i << " was not noticed";
    fake_.files.DeleteFile(kUninstaller);
    ASSERT_EQ(fake_.files.Snapshot(kGame), before) << "byte " << i;
    ++accepted;
    // Put the install back for the next byte.
    ASSERT_TRUE(Run(kInstaller, true));
    ASSERT_EQ(fake_.files.Snapshot(kGame), installed);
  }
  EXPECT_LE(accepted, 12u);

  fake_.files.WriteWholeFile(kUninstaller, uninstaller);
  ASSERT_TRUE(Run(kUninstaller, false));
  fake_.files.DeleteFile(kUninstaller);
  EXPECT_EQ(fake_.files.Snapshot(kGame), before);
}

// Damage anywhere is found when the package is loaded, before any of its blocks decides
// anything (the role byte says what the file is taken for) and before anything is written. A
// file whose end was zeroed (a crash before its last blocks reached the disk) has lost its
// checksum: every package we write is sealed, so that is damage too.
TEST_F(DamagedPackage, DamageIsRefusedWhenLoadedBeforeAnythingActsOnIt) {
  ASSERT_TRUE(Run(kInstaller, true));
  const std::string uninstaller = fake_.files.ReadWholeFile(kUninstaller).value_or("");
  const std::string installer = fake_.files.ReadWholeFile(kInstaller).value_or("");
  ASSERT_FALSE(uninstaller.empty());
  struct Case {
    std::string name;
    std::string file;
    std::function<void(std::string&)> damage;
  };
  auto zero_end = [](std::size_t n) {
    return [n](std::string& bytes) { bytes.replace(bytes.size() - n, n, std::string(n, '\0')); };
  };
  auto flip = [](const std::string& near, std::ptrdiff_t delta) {
    return [near, delta](std::string& bytes) {
      const std::size_t at = bytes.find(near);
      ASSERT_NE(at, std::string::npos);
      bytes[static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + delta)] ^= 0x03;
    };
  };
  const std::vector<Case> cases = {
      {"installer payload byte", kInstaller, flip("the mod's bytes", 4)},
      // The first block (V1) follows the block count; its role byte 1 (installer) becomes 2.
      {"installer role byte", kInstaller,
       [](std::string& bytes) {
         const std::size_t trailer = bytes.rfind("QCRC") - 4;
         const std::uint32_t data_offset =
             LoadU32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + trailer);
         ASSERT_EQ(bytes[data_offset + 9], 1);
         bytes[data_offset + 9] = 2;
       }},
      {"installer's checksum zeroed", kInstaller, zero_end(12)},
      {"uninstaller's end zeroed", kUninstaller, zero_end(40)},
      {"uninstaller cut before its trailer", kUninstaller,
       [](std::string& bytes) { bytes.resize(bytes.rfind("QCRC") - 4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.file == kInstaller ? installer : uninstaller;
    c.damage(bytes);
    fake_.files.WriteWholeFile(c.file, bytes);
    const TreeSnapshot before = fake_.files.Snapshot(kGame);
    PackageComponents components(fake_.env());
    TWMActionManager& m = components.manager();
    m.SetSilent(true);
    m.wFileName(c.file);
    EXPECT_FALSE(m.LoadData());
    EXPECT_EQ(m.PackageStatus().kind(), Status::Kind::kCorruption);
    EXPECT_NE(m.PackageError().find("damaged"), std::string::npos) << m.PackageError();
    EXPECT_EQ(fake_.files.Snapshot(kGame), before);
  }
}

}  // namespace
}  // namespace quillon
