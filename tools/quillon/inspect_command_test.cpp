#include "tools/quillon/inspect_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "installer/package/testing/test_package.h"
#include "installer/platform/fake/fake_env.h"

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

TEST(Inspect, DamagedPackageGetsOneLineAndAFailure) {
  FakeEnv fake;
  testing::PackageBytes package;
  package.Count(1).ModDescription(1, 2, "Camera", "desc").Count(1).FixedEntries(5, {"a", "b"});
  auto installer = testing::MakeInstaller(package.bytes());
  installer.resize(installer.size() - 100);
  fake.files.WriteWholeFile("C:\\mod.exe", std::string(installer.begin(), installer.end()));
  std::ostringstream out, err;
  EXPECT_EQ(RunInspect(fake.env(), "C:\\mod.exe", out, err), 1);
  const std::string message = err.str();
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_NE(err.str().find("N5"), std::string::npos) << err.str();

  std::ostringstream out2, err2;
  EXPECT_EQ(RunInspect(fake.env(), "C:\\missing.exe", out2, err2), 1);
  EXPECT_NE(err2.str().find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace quillon::cli
