#include "vantor/settings_file.h"

namespace vantor {

std::string SettingsPath(CameraGame& game) { return game.CurrentDirectory() + "\\Vantor.cfg"; }

void LoadSettingsFile(CameraGame& game, Settings* settings) {
  std::string bytes;
  if (game.ReadFile(SettingsPath(game), &bytes) && ParseSettings(bytes, settings)) return;
  settings->SetDefaults();
  SaveSettingsFile(game, *settings);
}

bool SaveSettingsFile(CameraGame& game, const Settings& settings) {
  const std::string path = SettingsPath(game);
  const std::string temporary = path + ".tmp";
  if (!game.WriteFile(temporary, SerializeSettings(settings)) ||
      !game.MoveFileOver(temporary, path)) {
    game.RemoveFile(temporary);
    return false;
  }
  return true;
}

}  // namespace vantor
