#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "installer/package/edit_records.h"
#include "installer/package/format.h"
#include "installer/package/testing/package_rig.h"
#include "installer/package/testing/test_package.h"
#include "installer/platform/fake/fake_env.h"
#include "installer/util/bytes.h"

namespace quillon::testing {

// A package rig for the edit actions' tests: an installer at kInstaller, its uninstaller
// written to kUninstaller, the game folder kGame.
template <class Components>
struct EditRigFor {
  static constexpr const char* kInstaller = kInstallerPath;
  static constexpr const char* kGame = "C:\\Games\\GTA\\";
  static constexpr const char* kUninstaller = kUninstallerPath;

  EditRigFor() {
    fake.files.MakeDirectories(std::string(kGame) + "Halvorn");
    fake.files.WriteWholeFile(std::string(kGame) + "gta_sa.exe", "MZ");
  }

  // An installer whose package holds a V1 block and then `actions` (record number, payload).
  void WriteInstaller(
      const std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>>& actions) {
    PackageBytes package;
    package.Count(1).ModDescription(format::kRoleInstaller, 2, "Mod");
    package.Count(static_cast<std::uint32_t>(actions.size()));
    for (const auto& [number, payload] : actions) package.Raw('N', number, payload);
    const std::vector<std::uint8_t> bytes = MakeInstaller(package.bytes());
    fake.files.WriteWholeFile(kInstaller, std::string(bytes.begin(), bytes.end()));
  }

  // Loads `file` into a fresh component set and runs it on kGame.
  TWMActionManager& Run(const std::string& file, bool auto_install = true) {
    PackageRigFor<Components>& r = rig.emplace(fake);
    r.prepare = prepare;
    RunOptions options;
    options.manual = !auto_install;
    options.game_path = kGame;
    if (!r.Load(file, options)) ADD_FAILURE() << r.result.package_error;
    r.Start(options);
    log = r.result.log;
    components = &r.components();
    return r.manager();
  }
  TWMActionManager& Install() { return Run(kInstaller); }
  TWMActionManager& Uninstall() { return Run(kUninstaller); }

  std::string Read(const std::string& relative) {
    return fake.files.ReadWholeFile(std::string(kGame) + relative).value_or("<missing>");
  }
  void Write(const std::string& relative, const std::string& bytes) {
    fake.files.WriteWholeFile(std::string(kGame) + relative, bytes);
  }

  FakeEnv fake;
  // Runs on each fresh component set before it loads.
  std::function<void(Components&)> prepare;
  std::optional<PackageRigFor<Components>> rig;
  Components* components = nullptr;
  std::vector<std::string> log;
};

using quillon::EntryPayload;

// An N1 payload copying `bytes` to `path` in the game folder.
inline std::vector<std::uint8_t> CopyPayload(const std::string& path, const std::string& bytes) {
  ByteWriter w;
  w.U32(1);
  w.Fixed(path, format::kPathSize);
  w.Fixed("", format::kFolderNameSize);
  w.U32(static_cast<std::uint32_t>(bytes.size()));
  w.Text(bytes);
  return w.bytes();
}

}  // namespace quillon::testing
