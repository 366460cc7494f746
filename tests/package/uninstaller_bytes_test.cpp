// The exact bytes of the uninstaller an install writes, from a real installer made by the
// package writer from the MinGW-built stub, unsigned and signed by osslsigncode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "installer/app/package_components.h"
#include "installer/package/format.h"
#include "installer/package/package_writer.h"
#include "installer/package/pe_reader.h"
#include "installer/package/testing/pe_fixture.h"
#include "installer/package/testing/test_package.h"
#include "installer/platform/fake/fake_env.h"
#include "installer/util/bytes.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

constexpr const char* kGame = "C:\\Games\\GTA";
constexpr const char* kUninstaller = "C:\\Games\\GTA\\Halvorn\\Uninstall mod.exe";
const std::string kPicture = "\x89PNG picture bytes";

[[maybe_unused]] std::string ReadDisk(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

[[maybe_unused]] void WriteDisk(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

[[maybe_unused]] int RunQuiet(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

std::string U32(std::uint32_t v) {
  std::string out(4, '\0');
  StoreU32(reinterpret_cast<std::uint8_t*>(out.data()), v);
  return out;
}

class UninstallerBytes : public ::testing::Test {
 protected:
  // The stub: the real one when the Windows tree was built, the fixture otherwise.
  std::string Stub() {
#ifdef QUILLON_STUB_PATH
    const std::string stub = ReadDisk(QUILLON_STUB_PATH);
    if (!stub.empty()) return stub;
    ADD_FAILURE() << "cannot read " << QUILLON_STUB_PATH;
#endif
    const auto fixture = testing::MakePeFixture().bytes;
    return std::string(fixture.begin(), fixture.end());
  }

  std::string MakeInstaller() {
    fake_.files.WriteWholeFile("C:\\src\\stub.exe", Stub());
    fake_.files.WriteWholeFile("C:\\src\\shot.png", kPicture);
    PackageContents contents;
    contents.mod.name = "Camera";
    contents.mod.description = "First person";
    contents.screenshots.push_back({format::kPng, "C:\\src\\shot.png"});
    contents.tags.push_back({3, 0, "Ann"});
    contents.tags.push_back({10, 400, ""});
    const Status s = WriteInstallerFile(fake_.files, "C:\\src\\stub.exe", contents, "C:\\src\\mod.exe");
    EXPECT_TRUE(s) << s.message();
    return fake_.files.ReadWholeFile("C:\\src\\mod.exe").value_or("");
  }

  // Installs `installer` and returns the uninstaller written.
  std::string InstallFrom(const std::string& installer) {
    fake_.files.WriteWholeFile("C:\\Downloads\\mod.exe", installer);
    fake_.files.MakeDirectories(std::string(kGame) + "\\Halvorn");
    PackageComponents components(fake_.env());
    TWMActionManager& m = components.manager();
    m.wFileName("C:\\Downloads\\mod.exe");
    m.SetUninstallerPath(kUninstaller);
    m.SetCreatingUninstaller(true);
    EXPECT_TRUE(m.LoadData()) << m.PackageError();
    m.wGamePath(kGame);
    m.Start();
    EXPECT_FALSE(m.Failed());
    return fake_.files.ReadWholeFile(kUninstaller).value_or("");
  }

  // The uninstaller as the format defines it, built here from the installer's own bytes.
  static std::string Expected(const std::string& installer, std::uint32_t data_offset,
                              std::uint32_t signature_size) {
    std::string v1(installer.substr(data_offset + 4 + format::kRecordHeaderSize,
                                    format::kV1FixedSize + 12));
    v1[format::kV1RoleOffset] = format::kRoleUninstaller;
    std::uint8_t field[format::kTextFieldSize];
    WriteFixedField(field, sizeof field, "C:\\Games\\GTA\\");
    v1.replace(format::kV1UninstallPathOffset, sizeof field,
               reinterpret_cast<const char*>(field), sizeof field);
    // V2 and V3 follow V1 unchanged: the picture is carried over, the tags keep their values.
    const std::size_t rest_start = data_offset + 4 + format::kRecordHeaderSize + v1.size();
    const std::size_t v2_size = format::kRecordHeaderSize + 4 + format::kPictureHeaderSize + kPicture.size();
    const std::size_t v3_size = format::kRecordHeaderSize + 4 + 2 * format::kTagHeaderSize + 3;
    const std::string rest = installer.substr(rest_start, v2_size + v3_size);
    std::string out = installer.substr(0, data_offset) + U32(3) + "V" + U32(1) + v1 + rest + U32(0);
    // The trailer: the data offset with the checksum of everything before it, then for a signed
    // installer a zero block as long as its signature and the data offset once more.
    out += testing::ChecksumBlock(out, data_offset);
    if (signature_size > 0) out += std::string(signature_size, '\0') + U32(data_offset);
    return out;
  }

  FakeEnv fake_;
};

TEST_F(UninstallerBytes, FromAnUnsignedInstaller) {
  const std::string installer = MakeInstaller();
  const std::uint32_t data_offset = static_cast<std::uint32_t>(Stub().size());
  EXPECT_EQ(InstallFrom(installer), Expected(installer, data_offset, 0));
}

#if defined(QUILLON_OSSLSIGNCODE) && defined(QUILLON_OPENSSL)
TEST_F(UninstallerBytes, FromAnInstallerSignedByOsslsigncode) {
  const std::string dir = QUILLON_TEST_TMP;
  ASSERT_EQ(RunQuiet("rm -rf '" + dir + "' && mkdir -p '" + dir + "'"), 0);
  WriteDisk(dir + "/mod.exe", MakeInstaller());
  const std::string key = dir + "/key.pem", cert = dir + "/cert.pem";
  ASSERT_EQ(RunQuiet(std::string(QUILLON_OPENSSL) +
                     " req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=QuillonTest -keyout '" +
                     key + "' -out '" + cert + "'"),
            0);
  ASSERT_EQ(RunQuiet(std::string(QUILLON_OSSLSIGNCODE) + " sign -certs '" + cert + "' -key '" +
                     key + "' -n Quillon -in '" + dir + "/mod.exe' -out '" + dir + "/signed.exe'"),
            0);
  const std::string signed_installer = ReadDisk(dir + "/signed.exe");

  // The signature's size as the signed file's own header gives it.
  fake_.files.WriteWholeFile("C:\\src\\signed.exe", signed_installer);
  std::unique_ptr<File> file;
  ASSERT_EQ(fake_.files.Open("C:\\src\\signed.exe", OpenMode::kRead, &file), err::kSuccess);
  PeLayout layout;
  ASSERT_TRUE(ReadPeLayout(*file, signed_installer.size(), &layout));
  ASSERT_GT(layout.certificate_size, 0u);
  ASSERT_EQ(layout.certificate_offset + layout.certificate_size, signed_installer.size());

  // The base program is the signed file's own first bytes (its header names the certificate
  // table); the certificate itself is not copied.
  EXPECT_EQ(InstallFrom(signed_installer),
            Expected(signed_installer, layout.data_offset, layout.certificate_size));
}
#endif

}  // namespace
}  // namespace quillon
