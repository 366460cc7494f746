// The camera's menu and caption turned into pictures by the simulator's rasteriser, over our own
// skin and font, as the game would show them. The pictures are written to the build folder to be
// looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <memory>
#include <string>

#include "gamesim/frame/rasteriser.h"
#include "gui/cursor.h"
#include "gui/gui.h"
#include "gui/skin/default_skin.h"
#include "gui/testing/fake_game.h"
#include "gui/testing/frame_device.h"
#include "vantor/plugin.h"
#include "vantor/testing/fake_game.h"

namespace vantor {
namespace {

std::string Bytes(const std::vector<txd::Texture>& textures) {
  std::vector<std::uint8_t> file;
  std::string error;
  EXPECT_TRUE(txd::WriteDictionary(textures, &file, &error)) << error;
  return std::string(file.begin(), file.end());
}

TEST(PictureTest, TheMenuAndTheCaptionOverAFrame) {
  gui::testing::GuiFixture gui_fixture;
  const std::string fonts = "C:\\game\\\\DATA\\FONTS\\vt_font";
  gui_fixture.game.files["C:\\game\\MODELS\\Vantor.txd"] = Bytes(gui::skin::WidgetTextures());
  gui_fixture.game.files[fonts + ".DAT"] = gui::skin::FontMetricsFile();
  gui_fixture.game.files[fonts + ".TXD"] = Bytes({gui::skin::FontTexture()});
  testing::FakeGame game;
  auto plugin = std::make_unique<Plugin>(game);
  plugin->Start(1);
  plugin->settings().character_offsets[0] = {0.05f, -0.1f, 0.0f};  // as if loaded
  plugin->SetUp();

  std::list<gamesim::RasterImage> images;
  auto picture = [&](const std::string& name) {
    gui::testing::FrameDevice device;
    gui::FlushQueue(device);
    const auto lookup = [&](std::uintptr_t raster) -> const gamesim::RasterImage* {
      if (raster == reinterpret_cast<std::uintptr_t>(game.texture_rgba.data())) {
        images.push_back({256, 256, game.texture_rgba.data(), true});
        return &images.back();
      }
      const txd::Texture* pixels = gui_fixture.game.RasterPixels(raster);
      if (pixels == nullptr) return nullptr;
      images.push_back({pixels->width, pixels->height, pixels->rgba.data(), true});
      return &images.back();
    };
    const gamesim::Picture frame = gamesim::Rasterise(
        device.recorder.shapes(), game.screen_width, game.screen_height, lookup);
    std::filesystem::create_directories(VANTOR_PICTURE_DIR);
    EXPECT_TRUE(gamesim::WritePng(frame, std::string(VANTOR_PICTURE_DIR) + "/" + name + ".png"));
    return frame;
  };
  auto frame = [&](std::set<int> keys) {
    game.Advance(500);
    game.keys_down = std::move(keys);
    gui::ClearQueue();
    plugin->PerFrameUpdate();
    GUI::Process();
    GUI::Render();
  };

  frame({});
  game.on_foot_level = 3;  // change-view
  frame({});
  ASSERT_TRUE(plugin->camera().FirstPersonOn());
  for (int i = 0; i < 6; ++i) frame({});  // the caption fully shown
  frame({0x12, 66});                       // Alt+B
  ASSERT_TRUE(plugin->menu().open());
  const gamesim::Picture on_foot = picture("vantor_menu_on_foot");
  EXPECT_NE(on_foot.At(100, 700), 0x303840FFu) << "the caption in the bottom-left corner";
  EXPECT_NE(on_foot.At(800, 300), 0x303840FFu) << "the window";

  game.EnterVehicle(411);
  plugin->settings().vehicle_offsets[11] = {0.1f, 0.0f, -0.05f};
  frame({});
  picture("vantor_menu_in_vehicle_411");
}

}  // namespace
}  // namespace vantor
