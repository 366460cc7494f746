// The toolkit's drawing turned into pictures by the simulator's rasteriser: a window with every
// widget, over our own skin and font, as the game would show it. The pictures are written to
// the build folder to be looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <string>

#include "gamesim/frame/rasteriser.h"
#include "gui/cursor.h"
#include "gui/skin/default_skin.h"
#include "gui/testing/demo_menu.h"
#include "gui/testing/fake_game.h"
#include "gui/testing/frame_device.h"

namespace gui {
namespace {

constexpr char kFonts[] = "C:\\game\\\\DATA\\FONTS\\vt_font";

std::string Bytes(const std::vector<txd::Texture>& textures) {
  std::vector<std::uint8_t> file;
  std::string error;
  EXPECT_TRUE(txd::WriteDictionary(textures, &file, &error)) << error;
  return std::string(file.begin(), file.end());
}

class PictureTest : public ::testing::Test {
 protected:
  PictureTest() {
    fixture_.game.files["C:\\game\\menu.txd"] = Bytes(skin::WidgetTextures());
    fixture_.game.files[std::string(kFonts) + ".DAT"] = skin::FontMetricsFile();
    fixture_.game.files[std::string(kFonts) + ".TXD"] = Bytes({skin::FontTexture()});
    root_ = GUIMain::Create(const_cast<char*>("menu.txd"), const_cast<char*>("menu"),
                            const_cast<char*>("vt_font"));
  }

  void Frame(float x, float y, bool left) {
    TheCursor().x = x;
    TheCursor().y = y;
    fixture_.game.NextFrame(left);
    GUI::Process();
    GUI::Render();
  }

  gamesim::Picture Flush(const std::string& name) {
    gui::testing::FrameDevice device;
    FlushQueue(device);
    const auto lookup = [this](std::uintptr_t raster) -> const gamesim::RasterImage* {
      const txd::Texture* pixels = fixture_.game.RasterPixels(raster);
      if (pixels == nullptr) return nullptr;
      images_.push_back({pixels->width, pixels->height, pixels->rgba.data(), true});
      return &images_.back();
    };
    const gamesim::Picture picture = gamesim::Rasterise(
        device.recorder.shapes(), fixture_.game.screen_width, fixture_.game.screen_height, lookup);
    std::filesystem::create_directories(GUI_PICTURE_DIR);
    EXPECT_TRUE(gamesim::WritePng(picture, std::string(GUI_PICTURE_DIR) + "/" + name + ".png"));
    return picture;
  }

  testing::GuiFixture fixture_;
  GUIMain* root_;
  std::list<gamesim::RasterImage> images_;
};

std::uint8_t Red(std::uint32_t p) { return p >> 24; }
std::uint8_t Green(std::uint32_t p) { return (p >> 16) & 0xFF; }
std::uint8_t Blue(std::uint32_t p) { return (p >> 8) & 0xFF; }

TEST_F(PictureTest, MenuWithEveryWidget) {
  testing::DemoMenu menu;
  testing::BuildDemoMenu(root_, &menu);
  root_->SetMouseState(true);
  // The cursor rests on the button: it is drawn hovered.
  const float button_x = 262 + 250 * 0.75f;
  Frame(button_x, 460, false);
  Frame(button_x, 460, false);
  ASSERT_EQ(menu.button->state, 2);
  const gamesim::Picture p = Flush("menu");

  // The body is black where nothing is on it; the title bar is the skin's blue.
  EXPECT_EQ(p.At(262 + 20, static_cast<int>((200 + 500) * 0.75f)) & 0xFFFFFF00u, 0u);
  const std::uint32_t bar = p.At(262 + 30, static_cast<int>((200 - 10) * 0.75f));
  EXPECT_GT(Blue(bar), Red(bar) + 40) << std::hex << bar;
  // The check box is checked: its tick is green.
  int green = 0;
  for (int y = 289; y < 311; ++y) {
    for (int x = 296; x < 318; ++x) green += Green(p.At(x, y)) > Red(p.At(x, y)) + 50;
  }
  EXPECT_GT(green, 20);
  // The cursor's arrow is white inside, on top of everything.
  const std::uint32_t arrow = p.At(static_cast<int>(button_x + 3), static_cast<int>(460 * 0.75f + 11));
  EXPECT_GT(Red(arrow), 200) << std::hex << arrow;
  EXPECT_GT(Blue(arrow), 200) << std::hex << arrow;
}

TEST_F(PictureTest, FifteenWidgetWindowOnAWideScreen) {
  fixture_.game.screen_width = 1280;
  fixture_.game.screen_height = 720;
  float values[4] = {0.1f, 0.4f, 0.7f, 1.0f};
  testing::BuildFifteenWidgetWindow(root_, values);
  Frame(500, 500, false);
  const gamesim::Picture p = Flush("fifteen_widgets");
  EXPECT_EQ(p.width, 1280);
  // A window keeps its shape on a wide screen: the body is 800 x 720 / 1024 pixels square.
  const int left = 100 * 1280 / 1024;
  const int side = 800 * 720 / 1024;
  EXPECT_EQ(p.At(left + side - 3, (100 + 790) * 720 / 1024) & 0xFFFFFF00u, 0u);
  EXPECT_NE(p.At(left + side + 10, (100 + 400) * 720 / 1024) & 0xFFFFFF00u, 0u);
}

}  // namespace
}  // namespace gui
