#include "installer/actions/testing/action_run.h"

#include "installer/app/package_components.h"
#include "installer/package/format.h"
#include "installer/util/bytes.h"
#include "installer/util/text.h"

namespace quillon::testing {

std::vector<std::uint8_t> CopyPayload(const std::vector<CopySpec>& files) {
  ByteWriter w;
  w.U32(static_cast<std::uint32_t>(files.size()));
  for (const CopySpec& f : files) {
    w.Fixed(f.path, format::kPathSize);
    w.Fixed(f.folder, format::kFolderNameSize);
    w.U32(static_cast<std::uint32_t>(f.data.size()));
    w.Text(f.data);
  }
  return w.bytes();
}

std::vector<std::uint8_t> DeletePayload(const std::vector<DeleteSpec>& entries) {
  ByteWriter w;
  w.U32(static_cast<std::uint32_t>(entries.size()));
  for (const DeleteSpec& e : entries) {
    w.Fixed(e.path, format::kPathSize);
    w.Fixed(e.folder, format::kFolderNameSize);
  }
  return w.bytes();
}

ActionPackage& ActionPackage::Copy(const std::vector<CopySpec>& files) {
  records_.emplace_back(format::kCopyRecord, CopyPayload(files));
  return *this;
}

ActionPackage& ActionPackage::Delete(const std::vector<DeleteSpec>& entries) {
  records_.emplace_back(format::kDeleteRecord, DeletePayload(entries));
  return *this;
}

std::string ActionPackage::InstallerBytes(const std::string& mod_name) const {
  PackageBytes package;
  package.Count(1).ModDescription(format::kRoleInstaller, game_, mod_name, "A mod for tests.");
  package.Count(static_cast<std::uint32_t>(records_.size()));
  for (const auto& [number, payload] : records_) package.Raw('N', number, payload);
  const std::vector<std::uint8_t> bytes = MakeInstaller(package.bytes());
  return std::string(bytes.begin(), bytes.end());
}

void PrepareMachine(FakeEnv& fake, const ActionPackage& package) {
  fake.files.WriteWholeFile(std::string(kGamePath) + "\\gta_sa.exe", "game");
  fake.files.MakeDirectories(std::string(kGamePath) + "\\Halvorn");
  fake.files.MakeDirectories(kDocumentsPath);
  fake.files.WriteWholeFile(kInstallerPath, package.InstallerBytes());
}

namespace {

RunResult Run(FakeEnv& fake, const std::string& file, const RunOptions& options,
              bool uninstall) {
  RunResult result;
  PackageComponents components(fake.env());
  TWMActionManager& m = components.manager();
  m.OnAction = [&](TObject*, const std::string& w_path, const std::string& w_data) {
    result.log.push_back(w_data + w_path);
  };
  m.OnError = [&](TObject*) { ++result.errors; };
  m.OnFinish = [&](TObject*) { result.finished = true; };
  // Components copied OnError when they were attached; give them the recording one too.
  components.WMCopyAction.OnError = m.OnError;
  components.WMActionDelete.OnError = m.OnError;
  m.wCurrentLanguage(options.language);
  m.SetSilent(options.silent);
  m.wFileName(file);
  result.loaded = m.LoadData();
  result.package_error = m.PackageError();
  if (!result.loaded) return result;
  m.AutoInstall = !options.manual;
  m.wGamePath(options.game_path);
  m.SetUninstallerPath(kUninstallerPath);
  m.SetCreatingUninstaller(!uninstall && !fake.files.FileExists(kUninstallerPath));
  m.Start();
  result.failed = m.Failed();
  if (!result.package_error.empty() || result.failed) result.package_error = m.PackageError();
  if (uninstall && !result.failed) fake.files.DeleteFile(file);
  return result;
}

}  // namespace

RunResult RunInstaller(FakeEnv& fake, const RunOptions& options) {
  return Run(fake, kInstallerPath, options, false);
}

RunResult RunUninstaller(FakeEnv& fake, const RunOptions& options) {
  return Run(fake, kUninstallerPath, options, true);
}

TreeSnapshot MachineTree(FakeEnv& fake) {
  TreeSnapshot tree = fake.files.Snapshot();
  tree.files.erase(LowerCase(kInstallerPath));
  tree.files.erase(LowerCase(kUninstallerPath));
  return tree;
}

}  // namespace quillon::testing
