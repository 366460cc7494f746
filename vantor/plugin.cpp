#include "vantor/plugin.h"

#include "vantor/settings_file.h"

namespace vantor {

void Plugin::Start(int version) {
  version_ = version;
  LoadSettingsFile(game_, &settings_);
}

void Plugin::PerFrameUpdate() {
  camera_.PerFrameUpdate();
  if (camera_.FirstPersonOn()) caption_.Draw(game_);
  menu_.PerFrame();
}

void Plugin::SetUp() {
  camera_.SetUp(version_);
  if (!menu_.created()) menu_.Create();
  caption_.Build(game_);
}

}  // namespace vantor
