#include "installer/actions/registry_action.h"

#include "installer/package/reverse_record_writer.h"

#include "installer/actions/folder_hash.h"
#include "installer/package/action_manager.h"
#include "installer/util/bytes.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

constexpr RegistryRoot kRoot = RegistryRoot::kLocalMachine;
constexpr const char* kHalvorn = "SOFTWARE\\Halvorn";
// The key of the publisher's companion program, which holds no game folders.
constexpr const char* kCompanionKey = "Tessary";

std::string ModelsKey(const std::string& account) {
  return std::string(kHalvorn) + "\\" + account + "\\Models";
}

std::string ModelKey(const std::string& account, std::uint32_t model) {
  return ModelsKey(account) + "\\" + std::to_string(model);
}

}  // namespace

TWMRegistry::TWMRegistry() {
  GetLinks();
  SetComponentID(format::kRegistry);
}

void TWMRegistry::GetLinks() { links_ = {edit_format::kRegistryRecord}; }

std::string TWMRegistry::MD5(const std::string& text) { return FolderHash(text); }

std::string TWMRegistry::GetAccountName(const std::string& game_path) {
  Registry& reg = *rActionManager()->env().registry;
  std::vector<std::string> games;
  if (reg.ListSubKeys(kRoot, kHalvorn, &games) != err::kSuccess) return "";
  const std::string wanted = LowerCase(game_path);
  for (const std::string& game : games) {
    if (EqualsIgnoreCase(game, kCompanionKey)) continue;
    const std::string game_key = std::string(kHalvorn) + "\\" + game;
    std::vector<std::string> folders;
    if (reg.ListSubKeys(kRoot, game_key, &folders) != err::kSuccess) continue;
    for (const std::string& folder : folders) {
      std::string install;
      if (reg.ReadString(kRoot, game_key + "\\" + folder, "install", &install) != err::kSuccess) {
        continue;
      }
      if (LowerCase(install) == wanted) return game + "\\" + folder;
    }
  }
  return "";
}

std::string TWMRegistry::CreateAccount(const std::string& game_path) {
  TWMActionManager& m = *rActionManager();
  Registry& reg = *m.env().registry;
  const std::string game = m.GameName();
  const std::string game_key = std::string(kHalvorn) + "\\" + game;
  const bool existed = reg.KeyExists(kRoot, game_key);
  if (reg.CreateKey(kRoot, game_key) != err::kSuccess) return "";
  std::uint32_t n = 1;
  std::uint32_t stored = 0;
  if (existed && reg.ReadDword(kRoot, game_key, "Account", &stored) == err::kSuccess) {
    n = stored + 1;
  } else {
    reg.WriteDword(kRoot, game_key, "Account", 1);
  }

  const std::string hash = MD5(game_path);
  const std::string record = game_key + "\\" + hash;
  if (reg.KeyExists(kRoot, record)) return "";
  if (reg.CreateKey(kRoot, record) != err::kSuccess) return "";
  // The counter moves on with every record made, whoever makes it: left behind, the next record
  // the window makes would get this record's number again.
  reg.WriteDword(kRoot, game_key, "Account", n);
  reg.WriteDword(kRoot, record, "AccountNum", n);
  reg.WriteString(kRoot, record, "GameName", n == 1 ? game : game + "(" + std::to_string(n) + ")");
  reg.WriteString(kRoot, record, "install", game_path);
  return game + "\\" + hash;
}

bool TWMRegistry::AddRegInfo(const std::string& account, const TData& entry) {
  if (account.empty()) return false;
  Registry& reg = *rActionManager()->env().registry;
  if (reg.CreateKey(kRoot, ModelsKey(account)) != err::kSuccess) return false;
  RemoveRegInfo(account, entry);
  const std::string key = ModelKey(account, entry.model);
  if (reg.CreateKey(kRoot, key) != err::kSuccess) return false;
  const std::string mod_id = std::to_string(entry.mod_id);
  return reg.WriteString(kRoot, key, mod_id, "") == err::kSuccess &&
         reg.WriteString(kRoot, key, "ID", mod_id) == err::kSuccess &&
         reg.WriteString(kRoot, key, "Name", entry.name) == err::kSuccess;
}

void TWMRegistry::RemoveRegInfo(const std::string& account, const TData& entry) {
  if (account.empty()) return;  // no record for this folder: nothing of it to remove
  Registry& reg = *rActionManager()->env().registry;
  const std::string key = ModelKey(account, entry.model);
  if (reg.KeyExists(kRoot, key)) reg.DeleteKey(kRoot, key);
}

// The uninstaller takes a model's record away only while its ID is still this mod's: another mod
// installed later may have replaced the model since, and that record is its own uninstaller's.
// These undos run at the end of the uninstall, newest first, so that of two entries this install
// wrote for one model the later one, which the record names, goes first.
void TWMRegistry::UndoRegInfo(const std::string& account, const TData& entry) {
  if (account.empty()) return;
  TWMActionManager& m = *rActionManager();
  Registry& reg = *m.env().registry;
  const std::string key = ModelKey(account, entry.model);
  if (!reg.KeyExists(kRoot, key)) return;
  // The mod's own record of a replaced model shares the key and writes its ID there too.
  std::string id;
  const std::string mod_id = m.DescriptionStore().ReadString("MOD_DESCRIPTION", "ID_MOD", "");
  if (reg.ReadString(kRoot, key, "ID", &id) != err::kSuccess ||
      (id != std::to_string(entry.mod_id) && (mod_id.empty() || id != mod_id))) {
    m.Action(this,
             "the record of model " + std::to_string(entry.model) +
                 " was changed since the install (another mod replaced it) and was left as it is",
             "");
    m.NoteChangedSinceInstall();
    return;
  }
  reg.DeleteKey(kRoot, key);
}

void TWMRegistry::InstallMod() {
  TWMActionManager& m = *rActionManager();
  std::uint32_t count = 0;
  if (!m.ReadPackageU32(&count)) return;
  std::string account = GetAccountName(m.rGamePath());
  std::uint8_t raw[TData::kSize];
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!m.ReadPackage(raw, sizeof raw)) return;
    if (!m.AutoInstall) continue;
    const TData entry = TData::Parse(raw);
    if (!m.Installator) {
      m.DeferUndo([this, account, entry] { UndoRegInfo(account, entry); });
      continue;
    }
    if (account.empty()) account = CreateAccount(m.rGamePath());
    AddRegInfo(account, entry);
    if (m.WritingUninstaller()) {
      ReverseRecordWriter record(m);
      record.Begin(edit_format::kRegistryRecord);
      record.Append(raw, sizeof raw);
      record.Commit();
    }
  }
}

}  // namespace quillon
