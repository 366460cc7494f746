#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/package/package_writer.h"
#include "installer/package/testing/package_rig.h"
#include "installer/package/testing/test_package.h"
#include "installer/platform/fake/fake_env.h"

// Runs packages through a component set against fake platform services.
namespace quillon::testing {

inline constexpr const char* kRunGame = "C:\\Games\\GTA\\";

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

template <class Components>
class PackageRunFor : public ::testing::Test {
 protected:
  void Install(const PackageBytes& package) {
    const std::vector<std::uint8_t> bytes = MakeInstaller(package.bytes());
    fake_.files.WriteWholeFile(kInstallerPath, std::string(bytes.begin(), bytes.end()));
    fake_.files.MakeDirectories(std::string(kRunGame) + "Halvorn");
  }

  // Loads `file` into a fresh component set, as the window does at start.
  Components& Load(const std::string& file = kInstallerPath) {
    EXPECT_TRUE(rig_.Load(file)) << rig_.result.package_error;
    components_ = &rig_.components();
    return *components_;
  }

  void Start(bool automatic = true) {
    RunOptions options;
    options.manual = !automatic;
    options.game_path = kRunGame;
    rig_.Start(options);
    log_ = rig_.result.log;
  }

  void Uninstall() {
    Load(kUninstallerPath);
    Start();
  }

  std::string File(const std::string& path) { return fake_.files.ReadWholeFile(path).value_or(""); }

  FakeEnv fake_;
  PackageRigFor<Components> rig_{fake_};
  Components* components_ = nullptr;
  std::vector<std::string> log_;
};

}  // namespace quillon::testing

namespace quillon::gametest {

constexpr const char* kInstaller = testing::kInstallerPath;
constexpr const char* kGame = testing::kRunGame;
constexpr const char* kUninstaller = testing::kUninstallerPath;
using testing::Records;
using testing::V1;
using testing::V3;

}  // namespace quillon::gametest
