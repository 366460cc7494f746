#pragma once
#include "gui/gui_api.h"
#include "vantor/game.h"
#include "vantor/settings.h"

namespace vantor {

// The settings window opened and closed with Alt+B. Its sliders are bound to the settings in
// memory, so a change takes effect in the same frame; closing it saves Vantor.cfg.
class Menu {
 public:
  Menu(CameraGame& game, Settings& settings) : game_(game), settings_(settings) {}

  // Once, at the camera's first set-up: the root and the window with its widgets, hidden.
  void Create();
  // Every frame at hook point 1.
  void PerFrame();

  bool created() const { return root_ != nullptr; }
  bool open() const { return open_; }

  GUIMain* root_ = nullptr;
  GUIWindow* window_ = nullptr;
  GUILabel* labels_[4] = {};  // "Ped Offsets", "Car Offsets", current skin, current car
  GUISlider* character_sliders_[3] = {};
  GUISlider* vehicle_sliders_[3] = {};
  GUISlider* near_clip_ = nullptr;
  GUISlider* sensitivity_ = nullptr;
  GUISlider* field_of_view_ = nullptr;
  GUICheckBox* rotate_player_ = nullptr;
  GUICheckBox* rotate_at_sides_ = nullptr;
  int shown_character_ = -1;  // the model the left sliders are bound to (0 once created)
  int shown_vehicle_ = -1;

 private:
  void Toggle();
  void CopyCheckBoxes();
  void BindCharacter(int model);
  void BindVehicle(int model);

  CameraGame& game_;
  Settings& settings_;
  bool open_ = false;
  bool latch_ = false;
};

}  // namespace vantor
