#include "vantor/menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "gui/gui.h"
#include "gui/gui_main.h"
#include "gui/testing/fake_game.h"
#include "gui/widgets/check_box.h"
#include "gui/widgets/label.h"
#include "gui/widgets/slider.h"
#include "gui/widgets/window.h"
#include "vantor/settings_file.h"
#include "vantor/testing/fake_game.h"

namespace vantor {
namespace {

constexpr int kAlt = 0x12;
constexpr int kB = 66;

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() : menu(game, *settings) {
    settings->SetDefaults();
    menu.Create();
  }
  void Frame(std::set<int> keys) {
    game.keys_down = std::move(keys);
    menu.PerFrame();
    gui::testing::RunFrame();
  }
  std::string Label(int i) { return menu.labels_[i]->text; }
  std::string SavedFile() { return game.files[SettingsPath(game)]; }

  gui::testing::GuiFixture gui_fixture;
  testing::FakeGame game;
  std::unique_ptr<Settings> settings = std::make_unique<Settings>();
  Menu menu;
};

TEST_F(MenuTest, IsBuiltHiddenWithItsLayout) {
  EXPECT_FALSE(menu.window_->GetRenderState());
  EXPECT_EQ(menu.window_->x, 600);
  EXPECT_EQ(menu.window_->width, 400);
  EXPECT_EQ(Label(0), "Ped Offsets");
  EXPECT_EQ(Label(3), "Current Car: None");
  EXPECT_EQ(menu.character_sliders_[2]->bound, &settings->character_offsets[0].z);
  EXPECT_EQ(menu.character_sliders_[1]->y, 190);
  EXPECT_EQ(menu.vehicle_sliders_[0]->bound, nullptr);
  EXPECT_FALSE(menu.vehicle_sliders_[0]->IsStateActive());
  EXPECT_EQ(menu.near_clip_->bound, &settings->near_clip);
  EXPECT_EQ(menu.field_of_view_->minimum, 70);
  EXPECT_EQ(menu.field_of_view_->maximum, 120);
  EXPECT_EQ(menu.sensitivity_->maximum, 5);
  EXPECT_TRUE(menu.rotate_at_sides_->GetIsChecked());
  EXPECT_FALSE(menu.rotate_player_->GetIsChecked());
  EXPECT_EQ(menu.rotate_player_->text_position, 1);
  EXPECT_EQ(std::string(menu.rotate_at_sides_->text), "Rotate camera at the sides in car");
}

TEST_F(MenuTest, HoldingAltAndBTogglesOnceAndClosingSaves) {
  Frame({kAlt, kB});
  EXPECT_TRUE(menu.open());
  EXPECT_TRUE(menu.window_->GetRenderState());
  EXPECT_TRUE(menu.root_->mouse_shown);
  for (int i = 0; i < 30; ++i) Frame({kAlt, kB});
  EXPECT_TRUE(menu.open());
  EXPECT_TRUE(game.files.empty());
  Frame({kAlt});  // B released
  Frame({kB});
  EXPECT_TRUE(menu.open());
  menu.rotate_player_->SetChecked(true);
  Frame({});
  EXPECT_EQ(settings->flags[1], 1);  // copied every frame while open
  Frame({kAlt, kB});
  EXPECT_FALSE(menu.open());
  EXPECT_FALSE(menu.window_->GetRenderState());
  EXPECT_FALSE(menu.root_->mouse_shown);
  EXPECT_EQ(SavedFile(), SerializeSettings(*settings));
  EXPECT_EQ(SavedFile().back(), '\0');
  EXPECT_EQ(SavedFile()[SavedFile().size() - 3], '\x01');
}

TEST_F(MenuTest, FollowsTheCharacterAndItsVehicle) {
  game.character_model = 0;
  Frame({kAlt, kB});
  EXPECT_EQ(Label(2), "Current Skin: 0");
  EXPECT_EQ(Label(3), "Current Car: None");
  EXPECT_FALSE(menu.vehicle_sliders_[0]->IsStateActive());

  game.EnterVehicle(411);
  Frame({});
  EXPECT_EQ(Label(3), "Current Car: 411");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(menu.vehicle_sliders_[i]->IsStateActive());
  EXPECT_EQ(menu.vehicle_sliders_[0]->bound, &settings->vehicle_offsets[11].x);
  EXPECT_EQ(menu.vehicle_sliders_[2]->bound, &settings->vehicle_offsets[11].z);

  game.character_model = 105;
  Frame({});
  EXPECT_EQ(Label(2), "Current Skin: 105");
  EXPECT_EQ(menu.character_sliders_[1]->bound, &settings->character_offsets[105].y);

  game.character_model = 310;  // past the table: no entry to bind
  Frame({});
  EXPECT_EQ(Label(2), "Current Skin: 310");
  for (GUISlider* slider : menu.character_sliders_) EXPECT_EQ(slider->bound, nullptr);

  game.EnterVehicle(0);
  Frame({});
  EXPECT_EQ(Label(3), "Current Car: None");
  EXPECT_FALSE(menu.vehicle_sliders_[1]->IsStateActive());
  EXPECT_EQ(menu.shown_vehicle_, -1);
}

TEST_F(MenuTest, ASliderWritesIntoTheSettingsInTheSameFrame) {
  game.EnterVehicle(411);
  Frame({kAlt, kB});
  menu.vehicle_sliders_[1]->SetValue(0.1f);
  Frame({});
  EXPECT_FLOAT_EQ(settings->vehicle_offsets[11].y, 0.1f);
  Frame({kAlt, kB});
  auto read = std::make_unique<Settings>();
  ASSERT_TRUE(ParseSettings(SavedFile(), read.get()));
  EXPECT_FLOAT_EQ(read->vehicle_offsets[11].y, 0.1f);
}

}  // namespace
}  // namespace vantor
