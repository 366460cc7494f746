#include "vantor/plugin.h"

#include "vantor/settings_file.h"

namespace vantor {

void Plugin::Start(int version) {
  version_ = version;
  game_.SelectVersion(version);
  LoadSettingsFile(game_, &settings_);
}

void Plugin::PerFrameUpdate() {
  if (!set_up_) return;  // the camera's state and the menu come with the set-up
  camera_.PerFrameUpdate();
  if (camera_.FirstPersonOn()) caption_.Draw(game_);
  menu_.PerFrame();
}

void Plugin::SetUp() {
  set_up_ = true;
  camera_.SetUp(version_);
  if (!menu_.created()) menu_.Create();
  caption_.Build(game_);
}

}  // namespace vantor
