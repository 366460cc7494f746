// A damaged installer or uninstaller is refused before it changes anything: every byte of a
// small uninstaller flipped in turn, and damage in an installer's payload.
#include <gtest/gtest.h>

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

TEST_F(DamagedPackage, AnInstallerWithAFlippedPayloadByteIsRefusedBeforeItWritesAnything) {
  std::string installer = fake_.files.ReadWholeFile(kInstaller).value_or("");
  const std::size_t at = installer.find("the mod's bytes");
  ASSERT_NE(at, std::string::npos);
  installer[at + 4] ^= 0x20;
  fake_.files.WriteWholeFile(kInstaller, installer);
  const TreeSnapshot before = fake_.files.Snapshot(kGame);

  PackageComponents components(fake_.env());
  TWMActionManager& m = components.manager();
  m.SetSilent(true);
  m.wFileName(kInstaller);
  ASSERT_TRUE(m.LoadData());
  m.wGamePath(kGame);
  m.SetUninstallerPath(kUninstaller);
  m.SetCreatingUninstaller(true);
  m.Start();
  EXPECT_TRUE(m.Failed());
  EXPECT_NE(m.PackageError().find("damaged"), std::string::npos) << m.PackageError();
  EXPECT_EQ(fake_.files.Snapshot(kGame), before);
}

TEST_F(DamagedPackage, APackageWrittenWithoutAChecksumStillRuns) {
  // The format's own trailer: the data offset and zero bytes only.
  std::string installer = fake_.files.ReadWholeFile(kInstaller).value_or("");
  const std::size_t tag = installer.rfind("QCRC");
  ASSERT_NE(tag, std::string::npos);
  installer.replace(tag, installer.size() - tag, std::string(installer.size() - tag, '\0'));
  fake_.files.WriteWholeFile(kInstaller, installer);
  EXPECT_TRUE(Run(kInstaller, true));
  EXPECT_EQ(fake_.files.ReadWholeFile(std::string(kGame) + "data\\old.dat"), "the mod's bytes");
}

}  // namespace
}  // namespace quillon
