#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "installer/package/action_manager.h"
#include "installer/package/testing/test_package.h"
#include "installer/platform/fake/fake_env.h"

namespace quillon::testing {

// Runs packages through a component set on fake services. Every test that runs a package goes
// through a PackageRigFor, which sets only the manager's handlers, as the window and the
// command line do: a component that reports to anything else would fail these tests.

// Where the tests put things on the fake drive.
inline constexpr const char* kInstallerPath = "C:\\Downloads\\mod.exe";
inline constexpr const char* kGamePath = "C:\\Games\\GTA";
inline constexpr const char* kUninstallerPath = "C:\\Games\\GTA\\Halvorn\\Uninstall mod.exe";
inline constexpr const char* kDocumentsPath = "C:\\Users\\Player\\Documents";

struct CopySpec {
  std::string path;
  std::string data;
  std::string folder = "";  // the game folder
};
struct DeleteSpec {
  std::string path;
  std::string folder = "";
};

// N1 and N2 payloads.
std::vector<std::uint8_t> CopyPayload(const std::vector<CopySpec>& files);
std::vector<std::uint8_t> DeletePayload(const std::vector<DeleteSpec>& entries);

// A package of one V1 block and the given action records, in order.
class ActionPackage {
 public:
  explicit ActionPackage(std::uint32_t game = 2) : game_(game) {}
  ActionPackage& Copy(const std::vector<CopySpec>& files);
  ActionPackage& Delete(const std::vector<DeleteSpec>& entries);
  // A skin block after the mod's description: the atlas and the document.
  ActionPackage& Skin(const std::vector<std::uint8_t>& atlas_png, const std::string& document);
  // The whole installer file's bytes.
  std::string InstallerBytes(const std::string& mod_name = "Test mod") const;

 private:
  std::uint32_t game_;
  std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> records_;
  std::vector<std::uint8_t> skin_;
};

// A fake machine with the game folder ("gta_sa.exe", the service folder "Halvorn") and the
// documents folder in place, and the installer at kInstallerPath.
void PrepareMachine(FakeEnv& fake, const ActionPackage& package);

struct RunOptions {
  bool manual = false;
  std::string language = "EN";
  bool silent = false;
  std::string game_path = kGamePath;
};

struct RunResult {
  bool loaded = false;
  bool failed = false;
  bool finished = false;  // OnFinish was raised
  int errors = 0;         // OnError was raised
  std::vector<std::string> log;  // OnAction lines as the window shows them: wData + wPath
  std::string package_error;
  std::uint32_t changed_since_install = 0;  // an uninstall's changes left as they are
  std::uint32_t undo_failures = 0;          // an uninstall's steps that failed
};

// The steps of a rig that do not depend on the component set.
// Sets the manager's handlers to fill `result`, and loads `file` as the window does.
bool LoadForTest(FakeEnv& fake, TWMActionManager& m, const std::string& file,
                 const RunOptions& options, RunResult* result);
// Runs what was loaded on options.game_path and notes the outcome in `result`.
void StartForTest(TWMActionManager& m, const RunOptions& options, RunResult* result);

// One component set at a time on `fake`, wired as the window wires it. `Components` is built
// from an Env and has manager().
template <class Components>
class PackageRigFor {
 public:
  explicit PackageRigFor(FakeEnv& fake) : fake_(fake) {}

  // Loads `file` into a fresh component set (after `prepare`, when set); the uninstaller is
  // written only when none exists yet and `file` is not itself the uninstaller.
  bool Load(const std::string& file, const RunOptions& options = {}) {
    result = RunResult();
    components_ = std::make_unique<Components>(fake_.env());
    if (prepare) prepare(*components_);
    return LoadForTest(fake_, manager(), file, options, &result);
  }
  // Runs what Load loaded on options.game_path.
  void Start(const RunOptions& options = {}) { StartForTest(manager(), options, &result); }
  // Load and Start; an uninstall that succeeded deletes its uninstaller, as the command line does.
  RunResult Run(const std::string& file, const RunOptions& options = {}) {
    if (!Load(file, options)) return result;
    Start(options);
    if (file == kUninstallerPath && !result.failed) fake_.files.DeleteFile(file);
    return result;
  }

  Components& components() { return *components_; }
  TWMActionManager& manager() { return components_->manager(); }

  std::function<void(Components&)> prepare;
  RunResult result;  // of the last Load / Start / Run

 private:
  FakeEnv& fake_;
  std::unique_ptr<Components> components_;
};

// Loads and runs the installer as the window does on "install" (the uninstaller is written
// only when none exists yet).
template <class Components>
RunResult RunInstallerOn(FakeEnv& fake, const RunOptions& options = {}) {
  return PackageRigFor<Components>(fake).Run(kInstallerPath, options);
}
// Runs the uninstaller that an install left and then deletes it, as the command line does.
template <class Components>
RunResult RunUninstallerOn(FakeEnv& fake, const RunOptions& options = {}) {
  return PackageRigFor<Components>(fake).Run(kUninstallerPath, options);
}

// The whole fake file system without the installer and the uninstaller files.
TreeSnapshot MachineTree(FakeEnv& fake);

}  // namespace quillon::testing
