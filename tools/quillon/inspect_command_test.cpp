#include "tools/quillon/inspect_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "installer/app/testing/package_rig.h"
#include "installer/app/testing/package_run.h"
#include "installer/package/testing/test_package.h"
#include "installer/ui/picture.h"
#include "installer/platform/fake/fake_env.h"
#include "tools/quillon/exit_codes.h"

namespace quillon::cli {
namespace {

TEST(Inspect, ValidPackageIsDescribedAndLoaded) {
  FakeEnv fake;
  testing::PackageBytes package;
  package.Count(2).ModDescription(1, 2, "Camera", "desc").Screenshots({{4, "png"}}).Count(1).FixedEntries(5, {"a"});
  const auto installer = testing::MakeInstaller(package.bytes());
  fake.files.WriteWholeFile("C:\\mod.exe", std::string(installer.begin(), installer.end()));
  std::ostringstream out, err;
  EXPECT_EQ(RunInspect(fake.env(), "C:\\mod.exe", out, err), 0) << err.str();
  for (const char* line : {"role: installer", "mod: Camera", "data blocks: 2", "  V2 ", "actions: 1",
                           "  N5 ", "engine: loaded as installer, 1 screenshot(s)"}) {
    EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
  }
}

// A tag's number is a value, not a size.
TEST(Inspect, TagValuesReadAsValues) {
  FakeEnv fake;
  testing::PackageBytes package;
  package.Count(2).ModDescription(1, 2, "Camera").Raw('V', 3, gametest::V3({{10, 411, ""}})).Count(0);
  const auto installer = testing::MakeInstaller(package.bytes());
  fake.files.WriteWholeFile("C:\\mod.exe", std::string(installer.begin(), installer.end()));
  std::ostringstream out, err;
  EXPECT_EQ(RunInspect(fake.env(), "C:\\mod.exe", out, err), 0) << err.str();
  EXPECT_NE(out.str().find("tag 10  value 411"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("411 bytes"), std::string::npos) << out.str();
}

// The skin's state: none, applied, or refused with its first fault (the window then applies
// nothing of it).
TEST(Inspect, TheSkinsStateIsReported) {
  const std::vector<std::uint8_t> atlas = ui::EncodePng(ui::Bitmap(4, 4, ui::Rgb(0, 0, 255)));
  const struct {
    bool skinned;
    std::string document;
    std::string line;
  } cases[] = {
      {false, "", "skin: none"},
      {true, R"({"frmMain":{"Color":"clRed"}})", "skin: atlas 4 x 4, 29 bytes of document; applies"},
      {true, R"({"frmMain":{"SPImageScroll":{"SpaceImages":-100}}})", "refused, nothing of it is applied"},
  };
  for (const auto& c : cases) {
    FakeEnv fake;
    testing::ActionPackage package;
    package.Copy({{"a.txt", "a"}});
    if (c.skinned) package.Skin(atlas, c.document);
    fake.files.WriteWholeFile("C:\\mod.exe", package.InstallerBytes());
    std::ostringstream out, err;
    EXPECT_EQ(RunInspect(fake.env(), "C:\\mod.exe", out, err), 0) << err.str();
    EXPECT_NE(out.str().find(c.line), std::string::npos) << c.line << "\n" << out.str();
  }
}

// Inspecting runs nothing: an uninstaller loaded only to be described must not arrange to delete
// the running program when the engine is destroyed, as the uninstaller's own window does.
TEST(Inspect, AnUninstallerIsDescribedWithoutStartingAnything) {
  FakeEnv fake;
  fake.system.SetEnvironment("COMSPEC", "C:\\Windows\\system32\\cmd.exe");
  testing::PackageBytes package;
  package.Count(1).ModDescription(2, 2, "Camera", "desc").Count(1).FixedEntries(5, {"a"});
  const auto uninstaller = testing::MakeInstaller(package.bytes());
  fake.files.WriteWholeFile("C:\\Uninstall mod.exe",
                            std::string(uninstaller.begin(), uninstaller.end()));
  std::ostringstream out, err;
  EXPECT_EQ(RunInspect(fake.env(), "C:\\Uninstall mod.exe", out, err), 0) << err.str();
  EXPECT_NE(out.str().find("engine: loaded as uninstaller"), std::string::npos) << out.str();
  EXPECT_TRUE(fake.processes.started().empty());
}

// A file that cannot be inspected gets one line saying why and the exit code of a bad package,
// as the install and uninstall commands give for the same file.
TEST(Inspect, UnusableFilesGetOneLineAndTheBadPackageCode) {
  testing::PackageBytes package;
  package.Count(1).ModDescription(1, 2, "Camera", "desc").Count(1).FixedEntries(5, {"a", "b"});
  auto cut = testing::MakeInstaller(package.bytes());
  cut.resize(cut.size() - 100);
  const struct {
    const char* what;
    std::function<void(FakeEnv&)> set_up;
    const char* message_part;
  } cases[] = {
      {"damaged package",
       [&](FakeEnv& fake) {
         fake.files.WriteWholeFile("C:\\mod.exe", std::string(cut.begin(), cut.end()));
       },
       "N5"},
      {"missing file", [](FakeEnv&) {}, "cannot open"},
      {"held by another program",
       [](FakeEnv& fake) {
         fake.files.WriteWholeFile("C:\\mod.exe", "MZ");
         fake.files.Lock("C:\\mod.exe");
       },
       "cannot open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeEnv fake;
    c.set_up(fake);
    std::ostringstream out, err;
    EXPECT_EQ(RunInspect(fake.env(), "C:\\mod.exe", out, err), kExitBadPackage);
    const std::string message = err.str();
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_NE(message.find(c.message_part), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace quillon::cli
