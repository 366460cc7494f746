#pragma once
#include "vantor/camera.h"
#include "vantor/caption.h"
#include "vantor/game.h"
#include "vantor/menu.h"
#include "vantor/settings.h"

namespace vantor {

// The whole plug-in behind its hook callbacks: settings, camera, caption and menu.
class Plugin {
 public:
  explicit Plugin(CameraGame& game)
      : game_(game), camera_(game, settings_), menu_(game, settings_) {}

  // At start-up, after the version is known: the build's addresses chosen, Vantor.cfg loaded
  // or created.
  void Start(int version);

  void PerFrameUpdate();  // point 1; nothing until the first set-up
  void SetUp();           // point 2
  void BeforeCamera() { camera_.BeforeCamera(); }      // point 4
  void AfterCamera() { camera_.AfterCamera(); }        // point 5
  void OnFootMovement() { camera_.OnFootMovement(); }  // point 6
  void AfterCharacter(void* object) { camera_.AfterCharacter(object); }  // point 8

  Settings& settings() { return settings_; }
  Camera& camera() { return camera_; }
  Menu& menu() { return menu_; }
  Caption& caption() { return caption_; }
  int version() const { return version_; }

 private:
  CameraGame& game_;
  Settings settings_{};
  Camera camera_;
  Menu menu_;
  Caption caption_;
  int version_ = 0;
  bool set_up_ = false;
};

}  // namespace vantor
