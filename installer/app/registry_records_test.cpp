#include "installer/app/registry_records.h"

#include <gtest/gtest.h>

#include <memory>

#include "installer/actions/folder_hash.h"
#include "installer/app/package_components.h"
#include "installer/game/testing/game_fixture.h"
#include "installer/platform/fake/fake_env.h"
#include "installer/util/text.h"

#ifndef _WIN32
#include <stdlib.h>

#include <filesystem>

#include "installer/platform/posix/posix_registry.h"
#endif

namespace quillon {
namespace {

constexpr RegistryRoot kHklm = RegistryRoot::kLocalMachine;
const std::string kGameKey = "SOFTWARE\\Halvorn\\GTA San Andreas";
const std::string kPrograms = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";

// Runs each test on the in-memory registry and, natively, on the file-backed one.
class RegistryRecordsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    env_ = fake_.env();
#ifndef _WIN32
    if (GetParam()) {
      char pattern[] = "/tmp/quillon-records-XXXXXX";
      folder_ = mkdtemp(pattern);
      posix_ = std::make_unique<PosixRegistry>(folder_ + "/registry");
      env_.registry = posix_.get();
    }
#endif
    for (const char* game : {"C:\\Games\\A\\", "C:\\Games\\B\\"}) {
      fake_.files.MakeDirectories(std::string(game) + "Halvorn");
      fake_.files.WriteWholeFile(std::string(game) + "gta_sa.exe", "MZ");
    }
    manager_ = std::make_unique<TWMActionManager>(env_);
    manager_->SetGameName("GTA San Andreas");
    TSPMemIniFile& store = manager_->DescriptionStore();
    store.WriteString("MOD_DESCRIPTION", "ID_MOD", "4242");
    store.WriteString("MOD_DESCRIPTION", "MOD_NAME", "First person");
    store.WriteString("MOD_DESCRIPTION", "ID_GAME", "2");
    store.WriteString("MOD_DESCRIPTION", "PUBLISH", "1");
    store.WriteString("MOD_DESCRIPTION", "DEFAULT_PATH", "\\Games\\GTA San Andreas");
    store.WriteString("AUTOR_DESCRIPTION", "AUTOR_NAME", "Автор");
    store.WriteString("AUTOR_DESCRIPTION", "AUTOR_MAIL", "a@example.org");
    store.WriteString("AUTOR_DESCRIPTION", "AUTOR_WEB", "https://example.org");
    store.WriteString("UPLOADER_DESCRIPTION", "UPLOADER_NAME", "uploader");
    manager_->DescriptionText = "A camera.";
    manager_->wFileName("C:\\Downloads\\abc.exe");
    records_ = std::make_unique<TRegistryRecords>(*manager_);
    records_->DecimalSeparator = ".";
  }
  void TearDown() override {
#ifndef _WIN32
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
#endif
  }

  Registry& reg() { return *env_.registry; }

  // A successful automatic install into `game`, completed as the window does.
  void InstallInto(const std::string& game) {
    manager_->Installator = true;
    manager_->AutoInstall = true;
    manager_->wGamePath(game);
    manager_->SetUninstallerPath(game + "Halvorn\\Uninstall abc.exe");
    records_->CompleteRun(true);
  }

  std::vector<std::string> Values(const std::string& key) {
    std::vector<std::string> names, out;
    reg().ListValues(kHklm, key, &names);
    for (const std::string& name : names) {
      std::string text;
      std::uint32_t number = 0;
      if (reg().ReadString(kHklm, key, name, &text) == err::kSuccess) {
        out.push_back(name + "=" + text);
      } else if (reg().ReadDword(kHklm, key, name, &number) == err::kSuccess) {
        out.push_back(name + "=#" + std::to_string(number));
      }
    }
    return out;
  }

  FakeEnv fake_;
  Env env_;
  std::string folder_;
#ifndef _WIN32
  std::unique_ptr<PosixRegistry> posix_;
#endif
  std::unique_ptr<TWMActionManager> manager_;
  std::unique_ptr<TRegistryRecords> records_;
};

TEST_P(RegistryRecordsTest, AccountsAreNumberedAcrossFoldersAndNeverReused) {
  InstallInto("C:\\Games\\A\\");
  EXPECT_EQ(records_->AccountNumber, 1);
  const std::string a = kGameKey + "\\" + FolderHash("C:\\Games\\A\\");
  const std::string b = kGameKey + "\\" + FolderHash("C:\\Games\\B\\");
  EXPECT_EQ(Values(a), (std::vector<std::string>{"install=C:\\Games\\A\\",
                                                 "GameName=GTA San Andreas", "AccountNum=#1"}));
  InstallInto("C:\\Games\\B\\");
  EXPECT_EQ(records_->AccountNumber, 2);
  EXPECT_EQ(Values(b), (std::vector<std::string>{"install=C:\\Games\\B\\",
                                                 "GameName=GTA San Andreas(2)", "AccountNum=#2"}));
  ASSERT_EQ(fake_.shell.links().size(), 2u);
  EXPECT_EQ(fake_.shell.links()[1].link_path,
            kPrograms + "\\Halvorn\\GTA San Andreas(2)\\Uninstall abc.lnk");

  // Folder B holds a fresh copy of the game now (its archive carries no mark): its record,
  // service folder and Start-menu folder go; installing there again gives account 3.
  std::vector<std::string> marked;
  records_->WriteMetka = [&](const std::string& archive) {
    marked.push_back(archive);
    return archive == "C:\\Games\\B\\models\\gta3.img";
  };
  manager_->wGamePath("C:\\Games\\B\\");
  records_->ClaimGameFolder();
  EXPECT_EQ(marked, std::vector<std::string>{"C:\\Games\\B\\models\\gta3.img"});
  EXPECT_FALSE(reg().KeyExists(kHklm, b));
  EXPECT_FALSE(fake_.files.DirectoryExists("C:\\Games\\B\\Halvorn"));
  EXPECT_FALSE(fake_.files.DirectoryExists(kPrograms + "\\Halvorn\\GTA San Andreas(2)"));
  EXPECT_TRUE(fake_.files.DirectoryExists(kPrograms + "\\Halvorn\\GTA San Andreas"));
  fake_.files.MakeDirectories("C:\\Games\\B\\Halvorn");
  records_->WriteMetka = nullptr;
  InstallInto("C:\\Games\\B\\");
  EXPECT_EQ(records_->AccountNumber, 3);
  EXPECT_EQ(Values(kGameKey), std::vector<std::string>{"Account=#3"});
  InstallInto("C:\\Games\\A\\");
  EXPECT_EQ(records_->AccountNumber, 1);
}

TEST_P(RegistryRecordsTest, ModRecordValuesInOrder) {
  records_->DecimalSeparator = ",";
  InstallInto("C:\\Games\\A\\");
  const std::string record = kGameKey + "\\" + FolderHash("C:\\Games\\A\\") + "\\4242";
  EXPECT_EQ(Values(record), (std::vector<std::string>{
                                "4242=abc", "ID=4242", "name=First person", "autor=Автор",
                                "email=a@example.org", "category=2", "uploader=uploader",
                                "site=https://example.org", "discription=A camera.", "published=1",
                                "uninst=Uninstall abc.exe", "install=abc.exe", "version=3,02"}));

  // A second mod beside it; the first one installed again only rewrites its values.
  manager_->DescriptionStore().WriteString("MOD_DESCRIPTION", "ID_MOD", "5000");
  InstallInto("C:\\Games\\A\\");
  manager_->DescriptionStore().WriteString("MOD_DESCRIPTION", "ID_MOD", "4242");
  manager_->DescriptionStore().WriteString("MOD_DESCRIPTION", "MOD_NAME", "Renamed");
  records_->DecimalSeparator = ".";
  InstallInto("C:\\Games\\A\\");
  std::vector<std::string> keys;
  reg().ListSubKeys(kHklm, kGameKey + "\\" + FolderHash("C:\\Games\\A\\"), &keys);
  EXPECT_EQ(keys, (std::vector<std::string>{"4242", "5000"}));
  EXPECT_EQ(Values(record)[2], "name=Renamed");
  EXPECT_EQ(Values(record).back(), "version=3.02");
  EXPECT_EQ(Values(record).size(), 13u);

  // The uninstaller removes its mod record; the folder record and the counter stay.
  manager_->Installator = false;
  manager_->wFileName("C:\\Games\\A\\Halvorn\\Uninstall abc.exe");
  manager_->DescriptionStore().WriteString("MOD_DESCRIPTION", "UNINSTALL_PATH", "C:\\Games\\A");
  records_->CompleteRun(true);
  EXPECT_FALSE(reg().KeyExists(kHklm, record));
  EXPECT_TRUE(reg().KeyExists(kHklm, kGameKey + "\\" + FolderHash("C:\\Games\\A\\") + "\\5000"));
  EXPECT_EQ(Values(kGameKey), std::vector<std::string>{"Account=#1"});
  EXPECT_FALSE(fake_.files.FileExists(kPrograms + "\\Halvorn\\GTA San Andreas\\Uninstall abc.lnk"));
}

// Windows lists the installed mod with the programs it can remove; the uninstaller takes the
// entry away with the mod's record.
TEST_P(RegistryRecordsTest, AppsAndFeaturesEntryComesAndGoesWithTheMod) {
  InstallInto("C:\\Games\\A\\");
  const std::string entry = records_->UninstallEntryKey("C:\\Games\\A\\");
  EXPECT_EQ(entry.rfind(std::string(TRegistryRecords::kUninstallKey) + "\\", 0), 0u);
  EXPECT_EQ(Values(entry),
            (std::vector<std::string>{
                "DisplayName=First person (GTA San Andreas)", "Publisher=Halvorn",
                "DisplayVersion=3.02", "UninstallString=\"C:\\Games\\A\\Halvorn\\Uninstall abc.exe\"",
                "InstallLocation=C:\\Games\\A", "DisplayIcon=C:\\Games\\A\\Halvorn\\Uninstall abc.exe,0",
                "EstimatedSize=#0", "NoModify=#1", "NoRepair=#1"}));
  // Another game folder gets an entry of its own.
  InstallInto("C:\\Games\\B\\");
  EXPECT_NE(records_->UninstallEntryKey("C:\\Games\\B\\"), entry);
  EXPECT_TRUE(reg().KeyExists(kHklm, records_->UninstallEntryKey("C:\\Games\\B\\")));

  manager_->Installator = false;
  manager_->DescriptionStore().WriteString("MOD_DESCRIPTION", "UNINSTALL_PATH", "C:\\Games\\A");
  records_->CompleteRun(true);
  EXPECT_FALSE(reg().KeyExists(kHklm, entry));
  EXPECT_TRUE(reg().KeyExists(kHklm, records_->UninstallEntryKey("C:\\Games\\B\\")));
}

TEST_P(RegistryRecordsTest, ModelReplacementModsAreRecordedByModel) {
  manager_->DescriptionStore().WriteString("RPM", "REPLASE_MODEL", "null");
  InstallInto("C:\\Games\\A\\");
  const std::string record = kGameKey + "\\" + FolderHash("C:\\Games\\A\\");
  EXPECT_TRUE(reg().KeyExists(kHklm, record + "\\4242"));
  manager_->DescriptionStore().WriteString("RPM", "REPLASE_MODEL", "411");
  InstallInto("C:\\Games\\A\\");
  EXPECT_EQ(Values(record + "\\Models\\411")[0], "4242=abc");

  std::string w_path, w_data;
  records_->miActionManagerSetAccount(nullptr, w_path, w_data);
  EXPECT_EQ(w_path, "name");
  EXPECT_EQ(w_data, record + "\\models");

  manager_->Installator = false;
  records_->RemoveModRecord();
  EXPECT_FALSE(reg().KeyExists(kHklm, record + "\\Models\\411"));
  EXPECT_TRUE(reg().KeyExists(kHklm, record + "\\4242"));
}

TEST_P(RegistryRecordsTest, ShortcutStartsTheUninstaller) {
  InstallInto("C:\\Games\\A\\");
  ASSERT_EQ(fake_.shell.links().size(), 1u);
  const ShellLink& link = fake_.shell.links()[0];
  EXPECT_EQ(link.link_path, kPrograms + "\\Halvorn\\GTA San Andreas\\Uninstall abc.lnk");
  EXPECT_EQ(link.target, "C:\\Games\\A\\Halvorn\\Uninstall abc.exe");
  EXPECT_EQ(link.working_directory, "C:\\Games\\A\\Halvorn");
  EXPECT_EQ(link.icon_path, link.target);
  EXPECT_EQ(link.icon_index, 0);
  EXPECT_TRUE(link.arguments.empty());
  // An existing shortcut is kept.
  InstallInto("C:\\Games\\A\\");
  EXPECT_EQ(fake_.shell.links().size(), 1u);
  // A failed or manual run records nothing.
  manager_->AutoInstall = false;
  records_->CompleteRun(true);
  manager_->AutoInstall = true;
  manager_->SetFailed();
  records_->CompleteRun(true);
  EXPECT_EQ(fake_.shell.links().size(), 1u);
}

// The shortcut is a convenience: when the shell cannot write it the install still stands, with
// its mod record, and nothing half-made is left where the next run would take it for the link.
TEST_P(RegistryRecordsTest, FailedShortcutKeepsTheModRecordAndIsMadeOnTheNextRun) {
  const std::string link_path = kPrograms + "\\Halvorn\\GTA San Andreas\\Uninstall abc.lnk";
  fake_.shell.FailLinks(err::kAccessDenied);
  InstallInto("C:\\Games\\A\\");
  EXPECT_FALSE(manager_->Failed());
  EXPECT_TRUE(reg().KeyExists(kHklm, kGameKey + "\\" + FolderHash("C:\\Games\\A\\") + "\\4242"));
  EXPECT_EQ(records_->AccountNumber, 1);
  EXPECT_TRUE(fake_.shell.links().empty());
  EXPECT_FALSE(fake_.files.FileExists(link_path));

  fake_.shell.FailLinks(err::kSuccess);
  InstallInto("C:\\Games\\A\\");
  ASSERT_EQ(fake_.shell.links().size(), 1u);
  EXPECT_EQ(fake_.shell.links()[0].link_path, link_path);
  EXPECT_TRUE(fake_.files.FileExists(link_path));
}

TEST_P(RegistryRecordsTest, SettingsWithNoRegistryData) {
  std::vector<bool> picker;
  records_->PickLanguage = [&](bool owned) {
    picker.push_back(owned);
    return std::string("DE");
  };
  records_->SwitchLanguage = [](const std::string& code) { return code == "DE" || code == "EN"; };
  const LoadedSettings shown = records_->LoadSettingToRegistry("GTA San Andreas");
  EXPECT_TRUE(shown.auto_install);
  EXPECT_EQ(shown.path_caption, 1);
  EXPECT_EQ(shown.path_edit, "C:\\Games\\GTA San Andreas\\");
  EXPECT_EQ(manager_->rGamePath(), "C:\\Games\\GTA San Andreas\\");
  EXPECT_EQ(records_->ManualPath, "C:\\Users\\Player\\Documents\\Halvorn mods\\");
  EXPECT_EQ(picker, std::vector<bool>{false});
  std::string language;
  reg().ReadString(RegistryRoot::kCurrentUser, "Halvorn", "Language", &language);
  EXPECT_EQ(language, "DE");

  // Known language: no picker. Install type "2" (or anything but "1" and ""): manual.
  records_->SaveSettingToRegistry("GTA San Andreas");
  manager_->AutoInstall = false;
  records_->SaveSettingToRegistry("GTA San Andreas");
  records_->SavePath("GTA San Andreas", "C:\\Mods\\");
  const LoadedSettings manual = records_->LoadSettingToRegistry("GTA San Andreas");
  EXPECT_FALSE(manual.auto_install);
  EXPECT_FALSE(manager_->AutoInstall);
  EXPECT_EQ(manual.type_index, 1);
  EXPECT_EQ(manual.path_caption, 27);
  EXPECT_EQ(manual.path_edit, "C:\\Mods\\");
  EXPECT_TRUE(fake_.files.DirectoryExists("C:\\Mods"));
  EXPECT_EQ(picker.size(), 1u);

  // An unknown stored language shows the picker owned by the window.
  records_->SaveLang("XX");
  records_->LoadSettingToRegistry("GTA San Andreas");
  EXPECT_EQ(picker, (std::vector<bool>{false, true}));
}

TEST_P(RegistryRecordsTest, ManualFolderResolution) {
  fake_.files.MakeDirectories("C:\\Have");
  EXPECT_EQ(records_->ResolveManualFolder("C:\\Have"), "C:\\Have");
  EXPECT_EQ(records_->ResolveManualFolder("C:\\New\\Deep\\"), "C:\\New\\Deep\\");
  EXPECT_TRUE(fake_.files.DirectoryExists("C:\\New\\Deep"));
  const std::string fallback = "C:\\Users\\Player\\Documents\\Halvorn mods\\";
  EXPECT_EQ(records_->ResolveManualFolder("Q:\\Mods\\"), fallback);
  EXPECT_EQ(records_->ResolveManualFolder(""), fallback);
  EXPECT_EQ(records_->ResolveManualFolder("relative\\x"), fallback);
}

// Choosing a folder changes nothing in it; the run's start marks the archive, and a fresh copy
// of the game (an archive without the mark) loses the stale records then.
TEST_P(RegistryRecordsTest, RunStartMarksTheArchiveAndClearsAReinstalledGame) {
  PackageComponents components(env_);
  TRegistryRecords records(components.manager());
  records.AttachTo(components);
  const std::string game = "C:\\Games\\A\\";
  const std::string record = kGameKey + "\\" + FolderHash(game);
  const std::string fresh = gametest::SaArchiveBytes({{"car.dff", 1, "data"}});
  fake_.files.MakeDirectories(game + "models");
  fake_.files.WriteWholeFile(game + "models\\gta3.img", fresh);
  components.manager().wGamePath(game);
  EXPECT_EQ(fake_.files.ReadWholeFile(game + "models\\gta3.img"), fresh);
  records.ClaimGameFolder();
  records.SaveModInfoToRegisry("abc", "GTA San Andreas", game, "4242");
  const std::string marked = fake_.files.ReadWholeFile(game + "models\\gta3.img").value();
  EXPECT_NE(marked.find("hvn.dff"), std::string::npos);

  // The archive carries the mark now: the next run keeps its records.
  components.manager().wGamePath(game);
  records.ClaimGameFolder();
  EXPECT_TRUE(reg().KeyExists(kHklm, record + "\\4242"));
  // A fresh copy of the game: choosing it keeps everything, starting a run takes them away.
  fake_.files.MakeDirectories(game + "Halvorn");
  fake_.files.WriteWholeFile(game + "models\\gta3.img", fresh);
  components.manager().wGamePath(game);
  EXPECT_TRUE(reg().KeyExists(kHklm, record));
  EXPECT_TRUE(fake_.files.DirectoryExists(game + "Halvorn"));
  EXPECT_EQ(fake_.files.ReadWholeFile(game + "models\\gta3.img"), fresh);
  records.ClaimGameFolder();
  EXPECT_FALSE(reg().KeyExists(kHklm, record));
  EXPECT_FALSE(fake_.files.DirectoryExists(game + "Halvorn"));
}

#ifndef _WIN32
INSTANTIATE_TEST_SUITE_P(Registries, RegistryRecordsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FileBacked" : "InMemory"; });
#else
INSTANTIATE_TEST_SUITE_P(Registries, RegistryRecordsTest, ::testing::Values(false));
#endif

}  // namespace
}  // namespace quillon
