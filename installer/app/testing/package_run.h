#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "installer/app/package_components.h"
#include "installer/app/testing/package_rig.h"
#include "installer/package/package_writer.h"
#include "installer/package/testing/test_package.h"
#include "installer/platform/fake/fake_env.h"

// Runs packages through the installer's component set against fake platform services.
namespace quillon::gametest {

constexpr const char* kInstaller = testing::kInstallerPath;
constexpr const char* kGame = "C:\\Games\\GTA\\";
constexpr const char* kUninstaller = testing::kUninstallerPath;

inline std::vector<std::uint8_t> V1(std::uint32_t type, std::uint32_t number = 144909) {
  ModDescription mod;
  mod.type = type;
  mod.number = number;
  mod.name = "Car";
  std::vector<std::uint8_t> payload;
  BuildModDescription(mod, &payload);
  return payload;
}

inline std::vector<std::uint8_t> V3(const std::vector<Tag>& tags) {
  std::vector<std::uint8_t> payload;
  BuildTags(tags, &payload);
  return payload;
}

// An action payload: the count, then the records as given.
inline std::vector<std::uint8_t> Records(const std::vector<std::vector<std::uint8_t>>& records) {
  ByteWriter w;
  w.U32(static_cast<std::uint32_t>(records.size()));
  for (const auto& r : records) w.Bytes(r.data(), r.size());
  return w.bytes();
}

class PackageRun : public ::testing::Test {
 protected:
  void Install(const testing::PackageBytes& package) {
    const std::vector<std::uint8_t> bytes = testing::MakeInstaller(package.bytes());
    fake_.files.WriteWholeFile(kInstaller, std::string(bytes.begin(), bytes.end()));
    fake_.files.MakeDirectories(std::string(kGame) + "Halvorn");
  }

  // Loads `file` into a fresh component set, as the window does at start.
  PackageComponents& Load(const std::string& file = kInstaller) {
    EXPECT_TRUE(rig_.Load(file)) << rig_.result.package_error;
    components_ = &rig_.components();
    return *components_;
  }

  void Start(bool automatic = true) {
    testing::RunOptions options;
    options.manual = !automatic;
    options.game_path = kGame;
    rig_.Start(options);
    log_ = rig_.result.log;
  }

  void Uninstall() {
    Load(kUninstaller);
    Start();
  }

  std::string File(const std::string& path) { return fake_.files.ReadWholeFile(path).value_or(""); }

  FakeEnv fake_;
  testing::PackageRig rig_{fake_};
  PackageComponents* components_ = nullptr;
  std::vector<std::string> log_;
};

}  // namespace quillon::gametest
