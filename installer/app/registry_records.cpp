#include "installer/app/registry_records.h"

#include <algorithm>

#include "installer/actions/folder_hash.h"
#include "installer/app/package_components.h"
#include "installer/package/install_run.h"
#include "installer/platform/text_services.h"
#include "installer/util/path.h"

namespace quillon {
namespace {

constexpr RegistryRoot kMachine = RegistryRoot::kLocalMachine;
constexpr RegistryRoot kUser = RegistryRoot::kCurrentUser;
constexpr const char* kHalvorn = "SOFTWARE\\Halvorn\\";
constexpr const char* kUserKey = "Halvorn";  // directly below HKCU, not below SOFTWARE
constexpr const char* kVersionWhole = "3";
constexpr const char* kVersionFraction = "02";

std::string ReadText(Registry& reg, RegistryRoot root, const std::string& key,
                     const std::string& name) {
  std::string value;
  if (reg.ReadString(root, key, name, &value) != err::kSuccess) return "";
  return value;
}

// The drive part of a path ("C:\x" -> "C:\", "\\srv\share\x" -> "\\srv\share\"); "/" for a
// native absolute path; "" when it has none.
std::string DriveOf(const std::string& p) {
  if (p.size() >= 2 && p[1] == ':') return p.substr(0, 2) + "\\";
  if (p.size() >= 2 && path::IsSeparator(p[0]) && path::IsSeparator(p[1])) {
    const auto parts = path::Components(p);
    if (parts.size() >= 2) return "\\\\" + parts[0] + "\\" + parts[1] + "\\";
    return "";
  }
  if (!p.empty() && p[0] == '/') return "/";
  return "";
}

}  // namespace

TRegistryRecords::TRegistryRecords(TWMActionManager& manager)
    : DecimalSeparator(UserDecimalSeparator()), manager_(manager) {}

std::string TRegistryRecords::GameKey(const std::string& game) const { return kHalvorn + game; }

std::string TRegistryRecords::RecordKey(const std::string& game,
                                        const std::string& game_path) const {
  return GameKey(game) + "\\" + FolderHash(game_path);
}

std::string TRegistryRecords::Describe(const char* section, const char* key) const {
  return manager_.DescriptionStore().ReadString(section, key, "");
}

std::string TRegistryRecords::ModRecordName(const std::string& mod_id) const {
  const TSPMemIniFile& store = manager_.DescriptionStore();
  if (store.ValueExists("RPM", "REPLASE_MODEL")) {
    const std::string model = store.ReadString("RPM", "REPLASE_MODEL", "");
    if (model != "null") return "Models\\" + model;
  }
  return mod_id;
}

std::string TRegistryRecords::AccountSuffix() const {
  return AccountNumber >= 2 ? "(" + std::to_string(AccountNumber) + ")" : "";
}

bool TRegistryRecords::HoldsGame(FileSystem& fs, const std::string& folder) {
  return quillon::HoldsGame(fs, folder);
}

std::string TRegistryRecords::DefaultGamePath() const {
  std::string windows;
  std::string drive;
  if (manager_.env().shell->GetKnownFolder(KnownFolder::kWindows, &windows) == err::kSuccess &&
      windows.size() >= 2 && windows[1] == ':') {
    drive = windows.substr(0, 2);
  }
  return path::WithTrailingSeparator(drive + Describe("MOD_DESCRIPTION", "DEFAULT_PATH"));
}

LoadedSettings TRegistryRecords::LoadSettingToRegistry(const std::string& game) {
  Registry& reg = *manager_.env().registry;
  FileSystem& fs = *manager_.env().files;
  const std::string key = GameKey(game);
  reg.CreateKey(kMachine, key);
  ManualPath = ReadText(reg, kMachine, key, "ManualPath");
  AutoPath = ReadText(reg, kMachine, key, "AutoPath");
  const std::string uninstall_path = Describe("MOD_DESCRIPTION", "UNINSTALL_PATH");
  if (AutoPath.empty()) {
    AutoPath = manager_.Installator || uninstall_path.empty()
                   ? DefaultGamePath()
                   : path::WithTrailingSeparator(uninstall_path);
  }

  LoadedSettings shown;
  if (manager_.Installator) {
    const std::string type = ReadText(reg, kMachine, key, "InstallType");
    shown.auto_install = type == "1" || type.empty();
    shown.type_index = shown.auto_install ? 0 : 1;
    shown.path_caption = shown.auto_install ? 1 : 27;
    ManualPath = ResolveManualFolder(ManualPath);
    shown.path_edit = shown.auto_install ? AutoPath : ManualPath;
  } else {
    const std::string folder =
        path::WithTrailingSeparator(uninstall_path.empty() ? AutoPath : uninstall_path);
    shown.path_edit = HoldsGame(fs, folder) ? folder : "";
  }
  manager_.AutoInstall = shown.auto_install;

  reg.CreateKey(kUser, kUserKey);
  const std::string language = ReadText(reg, kUser, kUserKey, "Language");
  std::string picked;
  if (!language.empty()) {
    if (SwitchLanguage && !SwitchLanguage(language) && PickLanguage) picked = PickLanguage(true);
  } else if (PickLanguage) {
    picked = PickLanguage(false);
  }
  if (!picked.empty()) reg.WriteString(kUser, kUserKey, "Language", picked);

  manager_.wGamePath(shown.path_edit);
  return shown;
}

std::string TRegistryRecords::ResolveManualFolder(const std::string& wish) {
  FileSystem& fs = *manager_.env().files;
  if (!wish.empty() && fs.DirectoryExists(wish)) return wish;
  const std::string drive = DriveOf(wish);
  if (!drive.empty() && fs.DirectoryExists(drive) && manager_.RelativeForceDir(wish)) {
    return wish;
  }
  std::string documents;
  manager_.env().shell->GetKnownFolder(KnownFolder::kDocuments, &documents);
  return documents + "\\Halvorn mods\\";
}

void TRegistryRecords::SaveSettingToRegistry(const std::string& game) {
  manager_.env().registry->WriteString(kMachine, GameKey(game), "InstallType",
                                       manager_.AutoInstall ? "1" : "2");
}

void TRegistryRecords::SavePath(const std::string& game, const std::string& path_text) {
  manager_.env().registry->WriteString(kMachine, GameKey(game),
                                       manager_.AutoInstall ? "AutoPath" : "ManualPath", path_text);
}

void TRegistryRecords::SaveLang(const std::string& code) {
  manager_.env().registry->WriteString(kUser, kUserKey, "Language", code);
}

void TRegistryRecords::SaveModInfo() {
  const std::string file = path::FileName(manager_.rFileName());
  const std::string base = file.size() >= 4 ? file.substr(0, file.size() - 4) : "";
  SaveModInfoToRegisry(base, kGameName, manager_.rGamePath(),
                       Describe("MOD_DESCRIPTION", "ID_MOD"));
  WriteUninstallEntry();
}

std::string TRegistryRecords::UninstallEntryKey(const std::string& game_path) const {
  // One key below the list: the mod record's name ("Models\411" for a replaced model) joined
  // by spaces.
  std::string name = "Halvorn " + FolderHash(path::WithTrailingSeparator(game_path)) + " " +
                     ModRecordName(Describe("MOD_DESCRIPTION", "ID_MOD"));
  std::replace(name.begin(), name.end(), '\\', ' ');
  return std::string(kUninstallKey) + "\\" + name;
}

void TRegistryRecords::WriteUninstallEntry() {
  Registry& reg = *manager_.env().registry;
  const std::string uninstaller = manager_.UninstallerPath();
  if (uninstaller.empty()) return;
  RegistryChanges changes(reg);
  const std::string key = UninstallEntryKey(manager_.rGamePath());
  reg.CreateKey(kMachine, key);
  const std::pair<const char*, std::string> texts[] = {
      {"DisplayName", Describe("MOD_DESCRIPTION", "MOD_NAME") + " (" + kGameName + ")"},
      {"Publisher", "Halvorn"},
      {"DisplayVersion", std::string(kVersionWhole) + "." + kVersionFraction},
      {"UninstallString", "\"" + uninstaller + "\""},
      {"InstallLocation", path::WithoutTrailingSeparator(manager_.rGamePath())},
      {"DisplayIcon", uninstaller + ",0"},
  };
  for (const auto& [name, data] : texts) reg.WriteString(kMachine, key, name, data);
  // The package's size is what the install adds to the game folder, near enough (in KiB).
  const std::uint64_t kib = (manager_.PackageFileSize() + 1023) / 1024;
  reg.WriteDword(kMachine, key, "EstimatedSize",
                 static_cast<std::uint32_t>(std::min<std::uint64_t>(kib, UINT32_MAX)));
  reg.WriteDword(kMachine, key, "NoModify", 1);
  reg.WriteDword(kMachine, key, "NoRepair", 1);
}

void TRegistryRecords::SaveModInfoToRegisry(const std::string& installer_base,
                                            const std::string& game, const std::string& game_path,
                                            const std::string& mod_id) {
  Registry& reg = *manager_.env().registry;
  // About twenty values, stored together: the record is best effort, as each write's result
  // is not looked at either.
  RegistryChanges changes(reg);
  const std::string game_key = GameKey(game);
  std::uint32_t count = 0;
  if (reg.KeyExists(kMachine, game_key)) {
    std::uint32_t stored = 0;
    if (reg.ReadDword(kMachine, game_key, "Account", &stored) == err::kSuccess) count = stored;
  }
  const std::string record = RecordKey(game, game_path);
  const bool existed = reg.KeyExists(kMachine, record);
  if (existed) {
    std::uint32_t number = 0;
    if (reg.ReadDword(kMachine, record, "AccountNum", &number) == err::kSuccess) {
      AccountNumber = static_cast<int>(number);
    }
  } else {
    ++count;
    reg.WriteDword(kMachine, game_key, "Account", count);
  }
  reg.CreateKey(kMachine, record);
  reg.WriteString(kMachine, record, "install", game_path);
  if (count == 1) {
    reg.WriteString(kMachine, record, "GameName", game);
    reg.WriteDword(kMachine, record, "AccountNum", 1);
    AccountNumber = 1;
  } else if (!existed) {
    reg.WriteString(kMachine, record, "GameName", game + "(" + std::to_string(count) + ")");
    reg.WriteDword(kMachine, record, "AccountNum", count);
    AccountNumber = static_cast<int>(count);
  }

  // The mod record; for a model-replacement mod it is named by the chosen model.
  const std::string mod_key = record + "\\" + ModRecordName(mod_id);
  reg.CreateKey(kMachine, mod_key);
  const std::pair<std::string, std::string> values[] = {
      {mod_id, installer_base},
      {"ID", Describe("MOD_DESCRIPTION", "ID_MOD")},
      {"name", Describe("MOD_DESCRIPTION", "MOD_NAME")},
      {"autor", Describe("AUTOR_DESCRIPTION", "AUTOR_NAME")},
      {"email", Describe("AUTOR_DESCRIPTION", "AUTOR_MAIL")},
      {"category", Describe("MOD_DESCRIPTION", "ID_GAME")},
      {"uploader", Describe("UPLOADER_DESCRIPTION", "UPLOADER_NAME")},
      {"site", Describe("AUTOR_DESCRIPTION", "AUTOR_WEB")},
      {"discription", manager_.DescriptionText},
      {"published", Describe("MOD_DESCRIPTION", "PUBLISH")},
      {"uninst", path::FileName(manager_.UninstallerPath())},
      {"install", path::FileName(manager_.rFileName())},
      {"version", std::string(kVersionWhole) + DecimalSeparator + kVersionFraction},
  };
  for (const auto& [value_name, data] : values)
    reg.WriteString(kMachine, mod_key, value_name, data);
}

int TRegistryRecords::GetCurrentAccount(const std::string& game) {
  std::uint32_t number = 0;
  if (manager_.env().registry->ReadDword(kMachine, RecordKey(game, manager_.rGamePath()),
                                         "AccountNum", &number) == err::kSuccess) {
    AccountNumber = static_cast<int>(number);
  }
  return AccountNumber;
}

std::string TRegistryRecords::ShortcutFolder(const std::string& game) {
  std::string programs;
  manager_.env().shell->GetKnownFolder(KnownFolder::kCommonPrograms, &programs);
  return programs + "\\Halvorn\\" + game + AccountSuffix();
}

std::string TRegistryRecords::ShortcutPath(const std::string& game,
                                           const std::string& uninstaller_file) {
  return ShortcutFolder(game) + "\\" + path::RemoveExtensionOnce(uninstaller_file) + ".lnk";
}

bool TRegistryRecords::CreateShorcutToProgramms() {
  GetCurrentAccount(kGameName);
  FileSystem& fs = *manager_.env().files;
  const std::string uninstaller = manager_.UninstallerPath();
  const std::string link_path = ShortcutPath(kGameName, path::FileName(uninstaller));
  if (fs.FileExists(link_path)) return true;
  const std::string folder = ShortcutFolder(kGameName);
  if (!fs.DirectoryExists(folder) && !manager_.RelativeForceDir(folder)) return false;
  ShellLink link;
  link.link_path = link_path;
  link.target = uninstaller;
  link.working_directory = path::WithoutTrailingSeparator(path::Directory(uninstaller));
  link.icon_path = uninstaller;
  link.icon_index = 0;
  return manager_.env().shell->CreateShellLink(link) == err::kSuccess;
}

void TRegistryRecords::RemoveModRecord() {
  Registry& reg = *manager_.env().registry;
  const std::string uninstall_path = Describe("MOD_DESCRIPTION", "UNINSTALL_PATH");
  const std::string folder =
      path::WithTrailingSeparator(uninstall_path.empty() ? manager_.rGamePath() : uninstall_path);
  const std::string entry = UninstallEntryKey(folder);
  if (reg.KeyExists(kMachine, entry)) reg.DeleteKey(kMachine, entry);
  if (!reg.KeyExists(kMachine, GameKey(kGameName))) return;
  const std::string key =
      RecordKey(kGameName, folder) + "\\" + ModRecordName(Describe("MOD_DESCRIPTION", "ID_MOD"));
  if (reg.KeyExists(kMachine, key)) reg.DeleteKey(kMachine, key);
}

void TRegistryRecords::RemoveShortcut() {
  GetCurrentAccount(kGameName);
  manager_.env().files->DeleteFile(ShortcutPath(kGameName, path::FileName(manager_.rFileName())));
}

void TRegistryRecords::miActionManagerSetAccount(TObject* sender, std::string& wPath,
                                                 std::string& wData) {
  wData = GameKey(kGameName) + "\\" + FolderHash(manager_.rGamePath()) + "\\models";
  wPath = "name";
}

void TRegistryRecords::ClaimGameFolder() {
  const std::string game_path = manager_.rGamePath();
  if (WriteMetka && WriteMetka(game_path + "models\\gta3.img")) {
    // An unmarked archive is a reinstalled game: what was recorded for this folder is stale.
    GetCurrentAccount(kGameName);
    Registry& reg = *manager_.env().registry;
    FileSystem& fs = *manager_.env().files;
    const std::string record = RecordKey(kGameName, game_path);
    if (reg.KeyExists(kMachine, record)) reg.DeleteKey(kMachine, record);
    const std::string service = game_path + "Halvorn";
    if (fs.DirectoryExists(service)) fs.DeleteTree(service);
    const std::string start_menu = ShortcutFolder(kGameName);
    if (fs.DirectoryExists(start_menu)) fs.DeleteTree(start_menu);
  }
}

void TRegistryRecords::AttachTo(PackageComponents& components) {
  TWMActionGTAInstallSA& archive_action = components.WMActionGTAInstallSA1;
  WriteMetka = [&archive_action](const std::string& archive) {
    return archive_action.WriteMetka(archive);
  };
  components.manager().OnSetAccount = [this](TObject* sender, std::string& wPath,
                                             std::string& wData) {
    miActionManagerSetAccount(sender, wPath, wData);
  };
}

void TRegistryRecords::CompleteRun(bool with_shortcut) {
  if (manager_.Failed() || !manager_.AutoInstall) return;
  if (manager_.Installator) {
    SaveModInfo();
    if (with_shortcut) CreateShorcutToProgramms();
  } else {
    RemoveModRecord();
    if (with_shortcut) RemoveShortcut();
  }
}

}  // namespace quillon
