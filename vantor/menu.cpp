#include "vantor/menu.h"

#include <cstdio>

#include "gui/gui_main.h"
#include "gui/widgets/check_box.h"
#include "gui/widgets/label.h"
#include "gui/widgets/slider.h"
#include "gui/widgets/window.h"
#include "vantor/settings_file.h"
#include "vantor/situation.h"

namespace vantor {
namespace {

constexpr int kKeyB = 66;
constexpr int kKeyAlt = 0x12;  // VK_MENU

char* Text(const char* text) { return const_cast<char*>(text); }

bool Down(CameraGame& game, int key) { return (game.KeyState(key) & 0x8000) != 0; }

template <typename Widget>
Widget* Placed(GUIWindow* window, Widget* widget) {
  widget->SetRenderState(true);
  window->AddElement(widget);
  return widget;
}

}  // namespace

void Menu::Create() {
  root_ = GUIMain::Create(Text("MODELS\\Vantor.txd"), Text("Vantor"), Text("vt_font"));
  window_ = GUIWindow::Create(root_, 600, 100, 400, 600);
  window_->SetCaptionText(Text("Quillon first-person camera"), -1);
  window_->SetRenderState(false);

  GUIColor white{255, 255, 255, 255};
  const struct {
    float x, y;
    const char* text;
  } labels[4] = {{100, 30, "Ped Offsets"},
                 {300, 30, "Car Offsets"},
                 {100, 60, "Current Skin: 0"},
                 {300, 60, "Current Car: None"}};
  for (int i = 0; i < 4; ++i) {
    labels_[i] = GUILabel::Create(root_, labels[i].x, labels[i].y, Text(labels[i].text), 25,
                                  &white, TEXT_ALIGN_CENTER);
    window_->AddElement(labels_[i]);
  }

  auto slider = [&](float x, float y, float width, float minimum, float maximum, float* bound,
                    const char* text) {
    GUISlider* s = GUISlider::Create(root_, x, y, width, 5, minimum, maximum, bound);
    s->SetText(Text(text), -1);
    s->SetTextSize(25);
    s->SetButtonSize(15, 15);
    return Placed(window_, s);
  };
  const char* axes[3] = {"Offset X", "Offset Y", "Offset Z"};
  const float rows[3] = {110, 190, 270};
  Vector& model0 = settings_.character_offsets[0];
  float* character_axes[3] = {&model0.x, &model0.y, &model0.z};
  for (int i = 0; i < 3; ++i) {
    character_sliders_[i] = slider(100, rows[i], 120, -0.2f, 0.2f, character_axes[i], axes[i]);
    vehicle_sliders_[i] = slider(300, rows[i], 120, -0.2f, 0.2f, nullptr, axes[i]);
    vehicle_sliders_[i]->SetActiveState(false);
  }
  near_clip_ = slider(100, 360, 120, 0.01f, 0.1f, &settings_.near_clip, "Near Clip");
  sensitivity_ = slider(300, 360, 120, 0.01f, 5, &settings_.sensitivity, "Sensitivity");
  field_of_view_ = slider(200, 430, 200, 70, 120, &settings_.field_of_view, "Field of View");
  shown_character_ = 0;

  rotate_player_ = Placed(window_, GUICheckBox::Create(root_, 200, 510, 30,
                                                       settings_.RotatePlayerWithCamera(),
                                                       Text("Rotate player with camera"), 25, 1));
  rotate_at_sides_ = Placed(
      window_, GUICheckBox::Create(root_, 200, 575, 30, settings_.RotateCameraAtSides(),
                                   Text("Rotate camera at the sides in car"), 25, 1));
}

void Menu::CopyCheckBoxes() {
  settings_.flags[1] = rotate_player_->GetIsChecked() ? 1 : 0;
  settings_.flags[2] = rotate_at_sides_->GetIsChecked() ? 1 : 0;
}

void Menu::Toggle() {
  open_ = !open_;
  window_->SetRenderState(open_);
  root_->SetMouseState(open_);
  if (!open_) {
    CopyCheckBoxes();
    SaveSettingsFile(game_, settings_);
  }
}

void Menu::BindCharacter(int model) {
  shown_character_ = model;
  char text[48];
  std::snprintf(text, sizeof(text), "Current Skin: %d", model);
  labels_[2]->SetText(text);
  Vector* offsets = settings_.CharacterOffsets(model);
  // A model past the table has no entry: the sliders are left unbound.
  float* axes[3] = {nullptr, nullptr, nullptr};
  if (offsets != nullptr) {
    axes[0] = &offsets->x;
    axes[1] = &offsets->y;
    axes[2] = &offsets->z;
  }
  for (int i = 0; i < 3; ++i) character_sliders_[i]->SetUserAddress(axes[i]);
}

void Menu::BindVehicle(int model) {
  shown_vehicle_ = model;
  char text[48];
  std::snprintf(text, sizeof(text), "Current Car: %d", model);
  labels_[3]->SetText(text);
  Vector* offsets = settings_.VehicleOffsets(model);
  float* axes[3] = {nullptr, nullptr, nullptr};
  if (offsets != nullptr) {
    axes[0] = &offsets->x;
    axes[1] = &offsets->y;
    axes[2] = &offsets->z;
  }
  for (int i = 0; i < 3; ++i) {
    vehicle_sliders_[i]->SetActiveState(offsets != nullptr);
    vehicle_sliders_[i]->SetUserAddress(axes[i]);
  }
}

void Menu::PerFrame() {
  if (root_ == nullptr) return;
  const bool b = Down(game_, kKeyB);
  const bool alt = Down(game_, kKeyAlt);
  if (!b || !alt) latch_ = false;
  if (b && alt && !latch_) {
    latch_ = true;
    Toggle();
  }
  if (!open_) return;
  CopyCheckBoxes();
  if (game_.PlayerCharacter() == nullptr) return;
  const int model = game_.CharacterModel();
  if (model != shown_character_) BindCharacter(model);
  if (CharacterInVehicle(game_)) {
    const int vehicle = game_.VehicleModel();
    if (vehicle != shown_vehicle_) BindVehicle(vehicle);
  } else if (shown_vehicle_ != -1) {
    labels_[3]->SetText(Text("Current Car: None"));
    for (GUISlider* slider : vehicle_sliders_) slider->SetActiveState(false);
    shown_vehicle_ = -1;
  }
}

}  // namespace vantor
