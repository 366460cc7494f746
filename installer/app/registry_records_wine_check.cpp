// Writes the registry records and shortcuts of installed mods through the real Windows services,
// for registry_records_wine_test.sh to read back with the system's own tools (reg.exe, lnkinfo).
// Prints "name=value" lines the script needs: folder hashes and shortcut paths.
#include <cstdio>
#include <string>

#include "installer/actions/folder_hash.h"
#include "installer/actions/registry_action.h"
#include "installer/app/registry_records.h"
#include "installer/platform/text_services.h"
#include "installer/util/path.h"

namespace quillon {
namespace {

constexpr const char* kRoot = "C:\\quillon-records-check\\";

void MakeGame(FileSystem& fs, const std::string& game) {
  fs.CreateDirectory(path::WithoutTrailingSeparator(game));
  fs.CreateDirectory(game + "Halvorn");
  for (const char* file : {"gta_sa.exe", "Halvorn\\Uninstall abc.exe"}) {
    std::unique_ptr<File> out;
    if (fs.Open(game + file, OpenMode::kCreate, &out) == err::kSuccess) out->Write("MZ", 2);
  }
}

int Run() {
  Env& env = DefaultEnv();
  FileSystem& fs = *env.files;
  fs.DeleteTree(kRoot);
  fs.CreateDirectory(path::WithoutTrailingSeparator(kRoot));
  env.registry->DeleteKey(RegistryRoot::kLocalMachine, "SOFTWARE\\Halvorn\\GTA San Andreas");
  std::string programs;
  env.shell->GetKnownFolder(KnownFolder::kCommonPrograms, &programs);
  fs.DeleteTree(programs + "\\Halvorn");

  const std::string a = std::string(kRoot) + "A\\";
  const std::string b = std::string(kRoot) + "B\\";
  MakeGame(fs, a);
  MakeGame(fs, b);

  TWMActionManager manager(env);
  manager.SetGameName(TRegistryRecords::kGameName);
  TSPMemIniFile& store = manager.DescriptionStore();
  store.WriteString("MOD_DESCRIPTION", "ID_MOD", "4242");
  store.WriteString("MOD_DESCRIPTION", "MOD_NAME", "First person");
  store.WriteString("MOD_DESCRIPTION", "ID_GAME", "2");
  store.WriteString("MOD_DESCRIPTION", "PUBLISH", "1");
  store.WriteString("AUTOR_DESCRIPTION", "AUTOR_NAME", "Author");
  manager.wFileName(std::string(kRoot) + "abc.exe");
  TRegistryRecords records(manager);
  std::printf("decimal=%s\n", records.DecimalSeparator.c_str());

  auto install = [&](const std::string& game) {
    manager.Installator = true;
    manager.wGamePath(game);
    manager.SetUninstallerPath(game + "Halvorn\\Uninstall abc.exe");
    records.CompleteRun(true);
    return records.ShortcutPath(TRegistryRecords::kGameName, "Uninstall abc.exe");
  };
  std::printf("link1=%s\n", install(a).c_str());
  std::printf("link2=%s\n", install(b).c_str());

  // B turns out to hold a reinstalled game: its record goes, and the next install there is 3.
  records.WriteMetka = [&](const std::string& archive) {
    return archive == b + "models\\gta3.img";
  };
  manager.wGamePath(b);
  records.ClaimGameFolder();
  records.WriteMetka = nullptr;
  MakeGame(fs, b);
  std::printf("link3=%s\n", install(b).c_str());

  // Model records of the registry action under A: two added, one removed again.
  manager.wGamePath(a);
  TWMRegistry registry;
  registry.wActionManager(&manager);
  const std::string account = registry.GetAccountName(a);
  RegistryEntry infernus{411, 4242, "Infernus"};
  RegistryEntry bullet{541, 4242, "Bullet"};
  registry.AddRegInfo(account, infernus);
  registry.AddRegInfo(account, bullet);
  registry.RemoveRegInfo(account, bullet);

  std::printf("hashA=%s\nhashB=%s\n", FolderHash(a).c_str(), FolderHash(b).c_str());
  std::printf("md5=%s\n", UpperHex(SystemMd5("abc", 3)).c_str());
  return 0;
}

}  // namespace
}  // namespace quillon

int main() { return quillon::Run(); }
