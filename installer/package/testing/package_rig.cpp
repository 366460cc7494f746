#include "installer/package/testing/package_rig.h"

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

ActionPackage& ActionPackage::Skin(const std::vector<std::uint8_t>& atlas_png,
                                   const std::string& document) {
  ByteWriter w;
  w.U32(0);
  w.U32(static_cast<std::uint32_t>(atlas_png.size()));
  w.Bytes(atlas_png.data(), atlas_png.size());
  w.U32(static_cast<std::uint32_t>(document.size()));
  w.Text(document);
  skin_ = w.bytes();
  return *this;
}

std::string ActionPackage::InstallerBytes(const std::string& mod_name) const {
  PackageBytes package;
  package.Count(skin_.empty() ? 1 : 2);
  package.ModDescription(format::kRoleInstaller, game_, mod_name, "A mod for tests.");
  if (!skin_.empty()) package.Raw(format::kDataBlockLetter, format::kSkin.number, skin_);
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

bool LoadForTest(FakeEnv& fake, TWMActionManager& m, const std::string& file,
                 const RunOptions& options, RunResult* result) {
  m.OnAction = [result](TObject*, const std::string& w_path, const std::string& w_data) {
    result->log.push_back(w_data + w_path);
  };
  m.OnError = [result](TObject*) { ++result->errors; };
  m.OnFinish = [result](TObject*) { result->finished = true; };
  m.wCurrentLanguage(options.language);
  m.SetSilent(options.silent);
  m.wFileName(file);
  m.SetUninstallerPath(kUninstallerPath);
  m.SetCreatingUninstaller(file != kUninstallerPath && !fake.files.FileExists(kUninstallerPath));
  result->loaded = m.LoadData().ok();
  result->package_error = m.PackageError();
  return result->loaded;
}

void StartForTest(TWMActionManager& m, const RunOptions& options, RunResult* result) {
  m.AutoInstall = !options.manual;
  m.wGamePath(options.game_path);
  m.Start();
  result->failed = m.Failed();
  result->package_error = m.PackageError();
  result->changed_since_install = m.ChangedSinceInstall();
  result->undo_failures = m.UndoFailures();
}

TreeSnapshot MachineTree(FakeEnv& fake) {
  TreeSnapshot tree = fake.files.Snapshot();
  tree.files.erase(LowerCase(kInstallerPath));
  tree.files.erase(LowerCase(kUninstallerPath));
  return tree;
}

}  // namespace quillon::testing
