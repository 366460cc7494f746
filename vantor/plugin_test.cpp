#include "vantor/plugin.h"

#include <gtest/gtest.h>

#include <memory>

#include "gui/testing/fake_game.h"
#include "vantor/testing/fake_game.h"

namespace vantor {
namespace {

TEST(PluginTest, FramesBeforeTheFirstSetUpTouchNothingAndEachSetUpStartsOff) {
  gui::testing::GuiFixture gui_fixture;
  testing::FakeGame game;
  auto plugin = std::make_unique<Plugin>(game);
  plugin->Start(3);
  EXPECT_EQ(game.version, 3);
  EXPECT_EQ(game.files.size(), 1u) << "Vantor.cfg made with the defaults";
  game.on_foot_level = 3;
  plugin->PerFrameUpdate();
  EXPECT_FALSE(plugin->menu().created());
  EXPECT_EQ(game.on_foot_level, 3);
  EXPECT_TRUE(game.switch_patch_writes.empty());

  plugin->SetUp();
  game.on_foot_level = 1;
  plugin->PerFrameUpdate();
  game.on_foot_level = 3;
  plugin->PerFrameUpdate();
  ASSERT_TRUE(plugin->camera().FirstPersonOn());
  GUIMain* root = plugin->menu().root_;
  plugin->SetUp();  // a new game: off again, the same menu, a fresh caption texture
  EXPECT_FALSE(plugin->camera().FirstPersonOn());
  EXPECT_FALSE(game.switch_patches_on);
  EXPECT_EQ(plugin->menu().root_, root);
  EXPECT_EQ(game.textures_made, 2);
}

}  // namespace
}  // namespace vantor
