#include "vantor/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "vantor/testing/fake_game.h"

namespace vantor {
namespace {

using testing::FakeGame;

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() : camera(game, *settings) {
    settings->SetDefaults();
    camera.SetUp(1);
  }
  // One frame of the hook points as the game runs them.
  void Frame(std::uint32_t ms = 20) {
    game.Advance(ms);
    camera.PerFrameUpdate();
    camera.BeforeCamera();
    camera.OnFootMovement();
    camera.AfterCamera();
    camera.AfterCharacter(game.PlayerCharacter());
  }
  void TurnOnOnFoot() {
    Frame();                 // level 1 seen
    game.PressChangeView();  // 1 -> 3
    Frame();
    ASSERT_TRUE(camera.FirstPersonOn());
  }

  FakeGame game;
  std::unique_ptr<Settings> settings = std::make_unique<Settings>();
  Camera camera;
};

TEST_F(CameraTest, ChangeViewOnFootTurnsFirstPersonOnAndOff) {
  Frame();  // the game's level 1 is seen first
  EXPECT_FALSE(camera.FirstPersonOn());
  game.PressChangeView();
  Frame();
  EXPECT_TRUE(camera.FirstPersonOn());
  EXPECT_EQ(game.on_foot_level, 1);
  EXPECT_EQ(game.fractions[0], 0.5f);
  EXPECT_TRUE(game.switch_patches_on);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(camera.FirstPersonOn());
  EXPECT_EQ(game.near_clip_flag, 1);
  EXPECT_EQ(game.near_clip, 0.03f);
  game.PressChangeView();
  Frame();
  EXPECT_FALSE(camera.FirstPersonOn());
  EXPECT_EQ(game.on_foot_level, 3);
  EXPECT_EQ(game.vehicle_level, 3);
  EXPECT_EQ(game.fractions[0], 0.53f);
  EXPECT_EQ(game.fractions[1], 0.4f);
  EXPECT_FALSE(game.switch_patches_on);
  Frame();
  EXPECT_FALSE(camera.FirstPersonOn());  // level 3 after 3: stays off
}

TEST_F(CameraTest, ChangeViewInAVehicleTurnsItOnAndOffAtLevelZero) {
  game.EnterVehicle(411);
  Frame();
  game.PressChangeView();  // 1 -> 0
  Frame();
  EXPECT_TRUE(camera.FirstPersonOn());
  EXPECT_EQ(game.vehicle_level, 1);
  Frame();
  game.PressChangeView();
  Frame();
  EXPECT_FALSE(camera.FirstPersonOn());
  EXPECT_EQ(game.vehicle_level, 5);
  EXPECT_EQ(game.on_foot_level, 3);
  EXPECT_EQ(game.field_of_view, 70);
  EXPECT_EQ(game.stored_field_of_view, 70);
}

TEST_F(CameraTest, SuspensionSwitchesOffAndComesBackWithoutAKey) {
  for (const bool by_suspend_byte : {true, false}) {
    SCOPED_TRACE(by_suspend_byte);
    camera.SetUp(1);
    game.on_foot_level = 1;
    Frame();
    TurnOnOnFoot();
    game.stored_field_of_view = 55;
    if (by_suspend_byte) {
      game.suspended = true;
    } else {
      game.camera_byte_43 = 0;
    }
    Frame();
    EXPECT_FALSE(camera.FirstPersonOn());
    EXPECT_TRUE(camera.ReenablePending());
    EXPECT_FALSE(game.switch_patches_on);
    EXPECT_EQ(game.field_of_view, 55);
    Frame();
    EXPECT_FALSE(camera.FirstPersonOn());
    game.suspended = false;
    game.camera_byte_43 = 1;
    Frame();
    EXPECT_TRUE(camera.FirstPersonOn());
    EXPECT_FALSE(camera.ReenablePending());
    EXPECT_TRUE(game.switch_patches_on);
    EXPECT_EQ(game.stored_field_of_view, 100);  // 70 at once, then the setting at point 5
  }
}

TEST_F(CameraTest, TheCameraIsWrittenOnlyWhileFirstPersonIsOn) {
  Frame();
  Frame();
  EXPECT_EQ(game.view_matrix_writes, 0);
  EXPECT_TRUE(game.calls.empty());
  TurnOnOnFoot();
  game.view_matrix_writes = 0;
  game.calls.clear();
  camera.BeforeCamera();
  EXPECT_EQ(game.view_matrix_writes, 1);
  camera.AfterCamera();
  EXPECT_EQ(game.view_matrix_writes, 2);
  EXPECT_EQ(game.calls, (std::vector<std::string>{"A", "B"}));
  int other = 0;
  camera.AfterCharacter(&other);
  camera.AfterCharacter(nullptr);
  EXPECT_EQ(game.view_matrix_writes, 2);
  camera.AfterCharacter(game.PlayerCharacter());
  EXPECT_EQ(game.view_matrix_writes, 3);
  EXPECT_EQ(game.calls.back(), "B");
}

TEST_F(CameraTest, MouseDeltasAreHiddenFromTheGameBetweenPointsFourAndFive) {
  TurnOnOnFoot();
  game.delta_x = 3;
  game.delta_y = -2;
  camera.BeforeCamera();
  EXPECT_EQ(game.delta_x, 0);
  EXPECT_EQ(game.delta_y, 0);
  camera.AfterCamera();
  EXPECT_EQ(game.delta_x, 3);
  EXPECT_EQ(game.delta_y, -2);
}

TEST_F(CameraTest, TheEyeSitsAtTheModelsOffsetsAndPastTheTableAtNone) {
  // Head matrix: right +x, up +z, at -y; the camera's rows become right = y, at = x.
  game.head_matrix = IdentityMatrix();
  game.head_matrix.right = {1, 0, 0};
  game.head_matrix.up = {0, 0, 1};
  game.head_matrix.at = {0, -1, 0};
  game.head_matrix.position = {10, 20, 5};
  settings->character_offsets[7] = {0.1f, 0.02f, 0.03f};
  struct Case {
    int model;
    Vector eye;
  };
  const Case cases[] = {
      {0, {10, 20.09f, 5.09f}},
      {7, {10 - 0.1f, 20 + 0.12f, 5 + 0.11f}},
      {300, {10, 20.09f, 5.09f}},
      {1200, {10, 20.09f, 5.09f}},
  };
  TurnOnOnFoot();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.model);
    game.character_model = test.model;
    camera.AfterCamera();
    EXPECT_NEAR(game.source.x, test.eye.x, 1e-5);
    EXPECT_NEAR(game.source.y, test.eye.y, 1e-5);
    EXPECT_NEAR(game.source.z, test.eye.z, 1e-5);
    EXPECT_EQ(game.view_matrix.position.x, game.source.x);
  }
  // The view is the head's: at := its right row, right := its negated at row (written negated).
  EXPECT_FLOAT_EQ(game.front.x, 1);
  EXPECT_FLOAT_EQ(game.up.z, 1);
  EXPECT_FLOAT_EQ(game.view_matrix.right.y, -1);
  EXPECT_FLOAT_EQ(game.view_matrix.at.x, 1);
}

TEST_F(CameraTest, TheViewMatrixHasItsRightRowNegated) {
  TurnOnOnFoot();
  camera.BeforeCamera();
  const Matrix& m = camera.CameraMatrix();
  EXPECT_FLOAT_EQ(game.view_matrix.right.x, -m.right.x);
  EXPECT_FLOAT_EQ(game.view_matrix.right.y, -m.right.y);
  EXPECT_FLOAT_EQ(game.view_matrix.at.y, m.at.y);
  EXPECT_FLOAT_EQ(game.front.y, m.at.y);
  EXPECT_FLOAT_EQ(game.up.z, m.up.z);
  // Facing heading 0 (along +y) at pitch 0: the camera's angles say the same.
  EXPECT_NEAR(game.angle_560, 0, 1e-5);
  EXPECT_NEAR(game.angle_544, 0, 1e-5);
}

TEST_F(CameraTest, FieldOfViewFollowsTheSettingExceptInModesSevenAndFortySix) {
  TurnOnOnFoot();
  settings->field_of_view = 110;
  for (const std::uint16_t mode : {4, 7, 46, 55}) {
    game.camera_mode = mode;
    game.stored_field_of_view = 60;
    camera.AfterCamera();
    const bool keeps = mode == 7 || mode == 46;
    EXPECT_EQ(game.field_of_view, keeps ? 60 : 110) << mode;
    EXPECT_EQ(game.stored_field_of_view, keeps ? 60 : 110) << mode;
  }
}

TEST_F(CameraTest, OnFootLookPitchIsClampedAndYawHeldNearTheFacing) {
  TurnOnOnFoot();
  game.delta_y = 2000;
  game.delta_x = -1000;  // 100 degrees left (positive yaw), past the limit
  Frame();
  EXPECT_FLOAT_EQ(camera.Pitch(), 80);
  EXPECT_FLOAT_EQ(camera.Yaw(), 90);
  EXPECT_EQ(game.heading, 0);
  game.delta_y = -5000;
  game.delta_x = 300;  // 30 degrees back right
  Frame();
  EXPECT_FLOAT_EQ(camera.Pitch(), -70);
  EXPECT_NEAR(camera.Yaw(), 60, 1e-4);

  settings->flags[1] = 1;  // rotate player with camera
  game.delta_y = 0;
  game.delta_x = -1500;  // to 210: the character turns along
  Frame();
  EXPECT_NEAR(camera.Yaw(), 210, 1e-3);
  EXPECT_NEAR(game.heading, 210 * 0.017453292f, 1e-4);
  EXPECT_NEAR(game.target_heading, game.heading, 1e-6);
}

TEST_F(CameraTest, LooksBlendOverTwoHundredMillisecondsOfGameTime) {
  TurnOnOnFoot();
  Frame();
  EXPECT_EQ(camera.Mode() & kLookBits, kOnFootLook);
  EXPECT_EQ(camera.TransitionFactor(), 1);
  game.animations.insert("PARA_FLOAT");
  Frame(50);
  EXPECT_EQ(camera.Mode() & kLookBits, kFreeMode);
  EXPECT_TRUE(camera.Mode() & kBlendTowards);
  EXPECT_NEAR(camera.TransitionFactor(), 0.25f, 1e-6);
  Frame(100);
  EXPECT_NEAR(camera.TransitionFactor(), 0.75f, 1e-6);
  game.animations.clear();  // back before the blend ends: it turns round from where it was
  Frame(50);
  EXPECT_TRUE(camera.Mode() & kBlendBack);
  EXPECT_NEAR(camera.TransitionFactor(), 0.5f, 1e-6);
  Frame(100);
  EXPECT_EQ(camera.TransitionFactor(), 1);
  EXPECT_EQ(camera.Mode() & (kBlendTowards | kBlendBack), 0u);
}

TEST_F(CameraTest, OnFootMovementWalksRelativeToTheCamera) {
  TurnOnOnFoot();
  game.delta_x = -300;  // yaw 30
  Frame();
  struct Case {
    std::int16_t x, y;
    bool alternate;
    int animation;
    float dx, dy;
  };
  const float d = 1 / std::sqrt(2.0f);
  const Case cases[] = {{0, -128, false, 42, 0, -1},
                        {90, 90, false, 42, d, d},
                        {-5, 0, true, 51, -1, 0}};
  game.delta_x = 0;
  for (const Case& test : cases) {
    game.stick_x = test.x;
    game.stick_y = test.y;
    game.alternate_movement = test.alternate;
    game.heading = 0;
    camera.OnFootMovement();
    EXPECT_EQ(game.movement_animation, test.animation);
    EXPECT_FLOAT_EQ(game.movement_x, test.dx);
    EXPECT_FLOAT_EQ(game.movement_y, test.dy);
    EXPECT_NEAR(game.heading, 30 * 0.017453292f, 1e-5);
  }
  game.stick_x = game.stick_y = 0;
  game.heading = 0;
  game.movement_animation = 0;
  camera.OnFootMovement();
  EXPECT_EQ(game.movement_animation, 0);
  EXPECT_EQ(game.heading, 0);
}

TEST_F(CameraTest, VehicleLookTurnsBehindAndPastItsLimit) {
  struct Case {
    int vehicle_class;
    bool behind;
    float delta_x;
    float yaw;           // the look's yaw after the frames
    int open_word;       // -1 none
    float lean;          // class 2: applied lean; others: head turn (signed); 0 none
  };
  const Case cases[] = {
      {1, true, 0, -180, -1, -1.0f},       // behind at 720 a second; head turn at most 1
      {2, false, 1200, -120, 1, 1.0f / 3},  // a bike turned right past 90
      {2, false, -1200, 120, 0, 1.0f / 3},
      {4, false, 1200, -90, -1, -0.375f},   // a boat is held within 90
      {1, false, 400, -40, -1, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << test.vehicle_class << " " << test.delta_x);
    camera.SetUp(1);
    game.EnterVehicle(522);
    game.vehicle_level = 1;
    game.vehicle_class = test.vehicle_class;
    Frame();
    game.PressChangeView();
    Frame();
    ASSERT_TRUE(camera.FirstPersonOn());
    EXPECT_EQ(camera.Mode() & kLookBits, kVehicleLook);
    game.look_behind = test.behind;
    game.delta_x = test.delta_x;
    game.leans.clear();
    game.head_turns.clear();
    Frame(125);
    game.delta_x = 0;
    Frame(125);
    Frame(125);
    game.look_behind = false;
    EXPECT_EQ(game.turn_words[0], test.open_word == 0);
    EXPECT_EQ(game.turn_words[1], test.open_word == 1);
    const std::vector<float>& leans = test.vehicle_class == 2 ? game.leans : game.head_turns;
    if (test.lean == 0) {
      EXPECT_TRUE(leans.empty());
    } else {
      ASSERT_FALSE(leans.empty());
      EXPECT_NEAR(leans.back(), test.lean, 1e-5);
    }
  }
}

}  // namespace
}  // namespace vantor
