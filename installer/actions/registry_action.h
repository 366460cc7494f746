#pragma once
#include <cstdint>
#include <string>

#include "installer/package/action.h"
#include "installer/package/edit_records.h"

namespace quillon {

// The registry action ("N7"): records the models a mod replaces under the game-folder record
// (HKLM "SOFTWARE\Halvorn\<game>\<folder hash>\Models\<model>"), so the model picker can show
// them, and removes the entries again when the uninstaller runs.
class TWMRegistry : public TWMAction {
 public:
  using TData = RegistryEntry;

  TWMRegistry();

  void InstallMod() override;
  void GetLinks() override;

  // The folder hash of `text` (see folder_hash.h).
  static std::string MD5(const std::string& text);
  // "<game key name>\<hash>" of the game-folder record whose "install" is `game_path`, "" when
  // there is none.
  std::string GetAccountName(const std::string& game_path);
  // Creates the game-folder record of `game_path`; "" when a record under its hash exists.
  std::string CreateAccount(const std::string& game_path);
  bool AddRegInfo(const std::string& account, const TData& entry);
  void RemoveRegInfo(const std::string& account, const TData& entry);

 private:
  // Removes the record of `entry`'s model while it still names `entry`'s mod.
  void UndoRegInfo(const std::string& account, const TData& entry);
};

}  // namespace quillon
