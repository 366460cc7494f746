#include "vantor/situation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vantor/testing/fake_game.h"

namespace vantor {
namespace {

std::vector<std::string> Group(int group) {
  std::size_t count = 0;
  const char* const* names = SituationAnimations(group, &count);
  return std::vector<std::string>(names, names + count);
}

TEST(SituationTest, AnimationListsAreCheckedInTheirOrder) {
  EXPECT_EQ(Group(0).size(), 10u);
  EXPECT_EQ(Group(0).front(), "FALL_SKYDIVE");
  EXPECT_EQ(Group(0).back(), "CLIMB_IDLE");
  EXPECT_EQ(Group(1), (std::vector<std::string>{"Crouch_Roll_R", "Crouch_Roll_L"}));
  EXPECT_EQ(Group(2), (std::vector<std::string>{"Floor_hit", "Floor_hit_f"}));
  const std::vector<std::string> armed = Group(3);
  EXPECT_EQ(armed.size(), 143u);
  EXPECT_EQ(armed.front(), "Fight2Idle");
  EXPECT_EQ(armed[47], "Bat_1");  // fighting first, then melee weapons, then firing
  EXPECT_EQ(armed.back(), "Rifle_load");

  testing::FakeGame game;
  game.byte_65 = 1;
  FindSituation(game);
  std::vector<std::string> expected;
  for (int group = 0; group < 4; ++group) {
    for (const std::string& name : Group(group)) expected.push_back(name);
  }
  EXPECT_EQ(game.animation_lookups, expected);
}

TEST(SituationTest, TheCharactersStateSetsTheModeBits) {
  struct Case {
    const char* name;
    const char* animation;
    bool character_test;
    bool ground;
    bool weapon;
    std::uint8_t byte_65;
    bool in_vehicle;
    std::uint32_t bits;
  };
  const Case cases[] = {
      {"standing", nullptr, false, true, false, 1, false, kOnFootLook},
      {"byte 65 clear", nullptr, false, true, false, 0, false, kFreeMode},
      {"jumping over ground", nullptr, true, true, false, 1, false, kOnFootLook},
      {"jumping over nothing", nullptr, true, false, false, 1, false, kFreeMode},
      {"Floor_hit", "Floor_hit", false, true, false, 1, false, kOnFootLook | kOnFootLookArmed},
      {"PARA_FLOAT", "PARA_FLOAT", false, true, false, 1, false, kFreeMode | kFreeModeSteered},
      {"crouch-roll", "Crouch_Roll_L", false, true, false, 1, false,
       kFreeMode | kFreeModeSteered | kCrouchRoll},
      {"firing", "UZI_fire", false, true, false, 0, false, kOnFootLook | kOnFootLookArmed},
      {"weapon in use", nullptr, false, true, true, 0, false, kOnFootLook | kOnFootLookArmed},
      {"in a vehicle", "PARA_FLOAT", false, true, false, 1, true, kVehicleLook},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    testing::FakeGame game;
    auto settings = std::make_unique<Settings>();
    settings->SetDefaults();
    Camera camera(game, *settings);
    if (test.animation != nullptr) game.animations.insert(test.animation);
    game.character_test = test.character_test;
    game.ground_below = test.ground;
    game.weapon_test = test.weapon;
    game.byte_65 = test.byte_65;
    if (test.in_vehicle) game.EnterVehicle(411);
    camera.UpdateMode();
    EXPECT_EQ(camera.Mode(), test.bits);
  }
}

TEST(SituationTest, TheCrouchRollHoldsTheHeadingOfItsFirstFrame) {
  testing::FakeGame game;
  auto settings = std::make_unique<Settings>();
  settings->SetDefaults();
  Camera camera(game, *settings);
  camera.SetUp(1);
  camera.PerFrameUpdate();
  game.on_foot_level = 3;
  camera.PerFrameUpdate();
  ASSERT_TRUE(camera.FirstPersonOn());
  game.animations.insert("Crouch_Roll_R");
  game.heading = 1.0f;
  camera.BeforeCamera();
  game.heading = 2.0f;  // the roll turns the character
  camera.BeforeCamera();
  EXPECT_NEAR(game.heading, 1.0f, 1e-5);
  game.animations.clear();
  camera.BeforeCamera();
  EXPECT_EQ(camera.Mode() & kCrouchRoll, 0u);
}

TEST(SituationTest, ThePadBitSkipsTheGroundTest) {
  testing::FakeGame game;
  game.character_test = true;
  game.ground_below = false;
  game.pad_word_270 = 0x20;
  game.byte_65 = 1;
  EXPECT_EQ(FindSituation(game).situation, Situation::kOnFoot);
  game.pad_word_270 = 0;
  EXPECT_EQ(FindSituation(game).situation, Situation::kFalling);
}

}  // namespace
}  // namespace vantor
