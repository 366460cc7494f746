// The copy action's path fix-ups for two Counter-Strike games: their mods go into a folder of
// their own instead of "cstrike".
#include <memory>

#include "installer/actions/copy_action.h"
#include "installer/actions/key_values.h"
#include "installer/actions/package_paths.h"
#include "installer/actions/reverse_records.h"
#include "installer/package/action_manager.h"
#include "installer/platform/whole_file.h"
#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

constexpr std::uint32_t kGameSteamCounterStrike = 4;
constexpr std::uint32_t kGameSourceCounterStrike = 9;

// The "game+mod" search path of the game's gameinfo.txt, nullopt when it cannot be read.
std::optional<std::string> ReadGameModPath(FileSystem& fs, const std::string& file) {
  std::string text;
  if (!ReadWholeFile(fs, file, &text)) return std::nullopt;
  return FindKeyValue(text, {"GameInfo", "FileSystem", "SearchPaths", "game+mod"});
}

}  // namespace

std::string TWMCopyAction::CounterStrikeFolder(const std::string& value) const {
  const std::string mod =
      path::RemoveExtensionOnce(path::FileName(rActionManager()->rFileName()));
  return value + mod;
}

void TWMCopyAction::KostylCSandcss() {
  TWMActionManager& m = *rActionManager();
  if (!m.Installator || path_.empty()) return;
  if (m.GameNumber != kGameSteamCounterStrike && m.GameNumber != kGameSourceCounterStrike) return;
  const bool has_cstrike = LowerCase(path_).find("cstrike") != std::string::npos;

  if (!m.AutoInstall) {
    if (!has_cstrike) return;
    const std::string replacement = m.GameNumber == kGameSourceCounterStrike
                                        ? CounterStrikeFolder("cstrike\\custom\\")
                                        : std::string("cstrike_addon");
    path_ = SetStringTemplate(path_, "cstrike", replacement);
    return;
  }

  if (m.GameNumber == kGameSteamCounterStrike) {
    const std::string game = LowerCase(ReplaceAll(m.rGamePath(), "/", "\\"));
    if (has_cstrike && game.find("\\steamapps\\") != std::string::npos) {
      path_ = SetStringTemplate(path_, "cstrike", "cstrike_addon");
    }
    return;
  }

  FileSystem& fs = *m.env().files;
  std::optional<std::string> value =
      ReadGameModPath(fs, path::WithTrailingSeparator(m.rGamePath()) + "cstrike\\gameinfo.txt");
  if (!value) return;
  std::string search = ReplaceAll(*value, "/", "\\");
  search = ReplaceAllIgnoreCase(search, "|all_source_engine_paths|", "");
  search = ReplaceAllIgnoreCase(search, "|gameinfo_path|", "cstrike\\");
  if (!search.empty() && search.back() == '*') search.pop_back();
  const std::string folder = CounterStrikeFolder(search);
  path_ = SetStringTemplate(path_, "cstrike", folder);

  // The new mod folder is removed whole on uninstall. It is recorded relative to the game
  // folder, like every other path an uninstaller carries.
  if (!has_cstrike || !m.WritingUninstaller() || !CheckPackagePath(folder).empty()) return;
  const std::string relative = NormalizeRelative(folder);
  const std::string full = path::WithTrailingSeparator(m.rGamePath()) + relative;
  if (fs.DirectoryExists(full) || IsBackedUp(m, full)) return;
  if (SaveResult r = WriteRemovalRecord(m, links_[1], relative, ""); !r.ok()) {
    ReportFailure(path::FileName(path_), r.code);
    return;
  }
  MarkBackedUp(m, full);
}

}  // namespace quillon
