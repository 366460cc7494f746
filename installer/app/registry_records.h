#pragma once
#include <functional>
#include <string>

#include "installer/package/action_manager.h"

namespace quillon {

class PackageComponents;

// What the window shows after reading its settings (LoadSettingToRegistry).
struct LoadedSettings {
  bool auto_install = true;
  int type_index = 0;    // the install-type button: 0 automatic, 1 manual
  int path_caption = 1;  // window text above the path: 1 (game folder) or 27 (manual folder)
  std::string path_edit;
};

// Everything the installer keeps beyond one run: the user's choices, one registry record per
// game folder mods went into, one record per installed mod, and the uninstaller's Start-menu
// shortcut. The window calls these; so does the command line after a run. The registry layout:
//
//   HKLM SOFTWARE\Halvorn\<game>                   ManualPath, AutoPath, InstallType, Account
//   HKLM SOFTWARE\Halvorn\<game>\<folder hash>      install, GameName, AccountNum
//        ...\<folder hash>\<mod ID>                 the mod record
//        ...\<folder hash>\Models\<model number>    the record of a model-replacement mod
//   HKCU Halvorn                                    Language
class TRegistryRecords {
 public:
  static constexpr const char* kGameName = "GTA San Andreas";
  // Whether this build's system has a Start menu for the uninstaller's shortcut.
#ifdef _WIN32
  static constexpr bool kStartMenuHere = true;
#else
  static constexpr bool kStartMenuHere = false;
#endif

  explicit TRegistryRecords(TWMActionManager& manager);

  // --- window state ---------------------------------------------------------------------------
  std::string ManualPath;
  std::string AutoPath;
  int AccountNumber = 0;
  // The user's decimal separator, for the recorded version.
  std::string DecimalSeparator;

  // --- what the window supplies ---------------------------------------------------------------
  // Switches the interface language; false when `code` is no language it knows.
  std::function<bool(const std::string& code)> SwitchLanguage;
  // Shows the language picker (modal; `owned`: owned by the main window) and returns the code
  // picked.
  std::function<std::string(bool owned)> PickLanguage;
  // The San Andreas install action's archive mark: true only when the archive could be opened
  // and carried no mark yet (a fresh copy of the game).
  std::function<bool(const std::string& archive)> WriteMetka;

  // --- settings -------------------------------------------------------------------------------
  // Reads the game key and the language, sets the manager's install type and game folder, and
  // tells the window what to show.
  LoadedSettings LoadSettingToRegistry(const std::string& game);
  void SaveSettingToRegistry(const std::string& game);
  // Saving the path on finish: the path edit's text as AutoPath or ManualPath.
  void SavePath(const std::string& game, const std::string& path_text);
  void SaveLang(const std::string& code);
  // An existing folder as it is; else created when its drive exists; else the fallback folder
  // "Halvorn mods" in the user's documents.
  std::string ResolveManualFolder(const std::string& wish);

  // --- records of installed mods --------------------------------------------------------------
  void SaveModInfo();
  void SaveModInfoToRegisry(const std::string& installer_base, const std::string& game,
                            const std::string& game_path, const std::string& mod_id);
  int GetCurrentAccount(const std::string& game);
  bool CreateShorcutToProgramms();
  // The mod's entry in Windows' list of installed programs ("Apps & Features"): name,
  // publisher, version, the uninstaller's command line, the game folder, icon, size; written
  // with the install records, removed by the uninstaller with them.
  static constexpr const char* kUninstallKey =
      "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  std::string UninstallEntryKey(const std::string& game_path) const;
  void WriteUninstallEntry();
  // The uninstaller's clean-up: the mod record, its entry in the list of installed programs,
  // and the shortcut.
  void RemoveModRecord();
  void RemoveShortcut();
  // The manager's OnSetAccount: a new game folder. Choosing a folder changes nothing in it.
  void miActionManagerSetAccount(TObject* sender, std::string& wPath, std::string& wData);
  // At the start of an install run into the game folder: marks its model archive. An archive
  // that carried no mark yet is a fresh copy of the game, whose records, service folder and
  // Start-menu folder are stale and go.
  void ClaimGameFolder();
  // Wires the handler to the manager's OnSetAccount and the archive mark to the San Andreas
  // install action of `components` (whose manager this must be), as the window does.
  void AttachTo(PackageComponents& components);

  // What the window's completion does after a run that did not fail in automatic mode: record
  // the mod and make the shortcut (installer), or remove both (uninstaller). Nothing otherwise.
  void CompleteRun(bool with_shortcut);

  // The Start-menu folder of the current account and the shortcut of an uninstaller file name.
  std::string ShortcutFolder(const std::string& game);
  std::string ShortcutPath(const std::string& game, const std::string& uninstaller_file);
  // "(n)" for account 2 and up.
  std::string AccountSuffix() const;
  // The game folder test: "gta_sa.exe" or "gta-sa.exe" directly in `folder`.
  static bool HoldsGame(FileSystem& fs, const std::string& folder);

 private:
  std::string GameKey(const std::string& game) const;
  std::string RecordKey(const std::string& game, const std::string& game_path) const;
  // The mod record below a game-folder record: the mod ID, or Models\<number> for a
  // model-replacement mod.
  std::string ModRecordName(const std::string& mod_id) const;
  std::string DefaultGamePath() const;
  std::string Describe(const char* section, const char* key) const;

  TWMActionManager& manager_;
};

}  // namespace quillon
