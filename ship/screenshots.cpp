#include "ship/screenshots.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>

#include "gui/cursor.h"
#include "gui/draw_queue.h"
#include "gui/gui.h"
#include "gui/skin/default_skin.h"
#include "gui/testing/fake_game.h"
#include "gui/testing/frame_device.h"
#include "vantor/plugin.h"
#include "vantor/settings_file.h"
#include "vantor/testing/fake_game.h"

namespace ship {
namespace {

constexpr int kKeyAlt = 0x12;
constexpr int kKeyB = 66;
constexpr std::uint32_t kFrameMs = 33;

std::string DictionaryBytes(const std::vector<txd::Texture>& textures) {
  std::vector<std::uint8_t> file;
  std::string error;
  if (!txd::WriteDictionary(textures, &file, &error)) return {};
  return std::string(file.begin(), file.end());
}

// One run of the camera in a simulated game: the toolkit over its game with the shipped
// dictionary and font in the game folder, and the camera's plug-in over the camera's game.
class Session {
 public:
  Session() {
    gui_.game.files["C:\\game\\MODELS\\Vantor.txd"] = DictionaryBytes(gui::skin::WidgetTextures());
    gui_.game.files["C:\\game\\\\DATA\\FONTS\\vt_font.DAT"] = gui::skin::FontMetricsFile();
    gui_.game.files["C:\\game\\\\DATA\\FONTS\\vt_font.TXD"] =
        DictionaryBytes({gui::skin::FontTexture()});
    plugin_ = std::make_unique<vantor::Plugin>(game_);
    plugin_->Start(2);
    plugin_->SetUp();
  }

  vantor::testing::FakeGame& game() { return game_; }
  vantor::Plugin& plugin() { return *plugin_; }

  // Runs `count` frames holding `keys`, the mouse moving by (dx, dy) each frame.
  void Frames(int count, std::set<int> keys = {}, float dx = 0, float dy = 0) {
    for (int i = 0; i < count; ++i) {
      game_.Advance(kFrameMs);
      gui_.game.clock += kFrameMs;
      game_.keys_down = keys;
      game_.delta_x = dx;
      game_.delta_y = dy;
      gui_.game.NextFrame(false);
      gui::ClearQueue();  // only the last frame's drawing is captured
      DrawWorld();
      plugin_->PerFrameUpdate();
      plugin_->BeforeCamera();
      plugin_->AfterCamera();
      GUI::Process();
      GUI::Render();
    }
  }

  void PressChangeView() {
    game_.PressChangeView();
    Frames(1);
  }

  // Alt+B held for a frame, then let go.
  void ToggleMenu() {
    Frames(1, {kKeyAlt, kKeyB});
    Frames(1);
  }

  void SetScreen(int width, int height) {
    game_.screen_width = gui_.game.screen_width = width;
    game_.screen_height = gui_.game.screen_height = height;
  }

  void PlaceCursor(float x, float y) { gui::TheCursor().x = x, gui::TheCursor().y = y; }

  // The last frame's drawing as the screen shows it.
  gamesim::Picture Capture() {
    gui::testing::FrameDevice device;
    gui::FlushQueue(device);
    std::list<gamesim::RasterImage> images;
    const auto lookup = [&](std::uintptr_t raster) -> const gamesim::RasterImage* {
      if (const txd::Texture* pixels = gui_.game.RasterPixels(raster)) {
        images.push_back({pixels->width, pixels->height, pixels->rgba.data(), true});
        return &images.back();
      }
      // The camera's one texture, the caption.
      if (raster != 0 && raster == reinterpret_cast<std::uintptr_t>(game_.texture_object.raster)) {
        images.push_back({vantor::kCaptionSize, vantor::kCaptionSize, game_.texture_rgba.data(), true});
        return &images.back();
      }
      return nullptr;
    };
    return gamesim::Rasterise(device.recorder.shapes(), game_.screen_width, game_.screen_height,
                              lookup);
  }

 private:
  // The world behind: sky above the horizon and ground below it, the horizon where the
  // camera's look (the matrix it places before the game's camera runs) puts it for the current
  // field of view.
  void DrawWorld() {
    const float width = static_cast<float>(game_.screen_width);
    const float height = static_cast<float>(game_.screen_height);
    const vantor::Vector look = plugin_->camera().CameraMatrix().at;
    const float length = std::sqrt(look.x * look.x + look.y * look.y + look.z * look.z);
    const float pitch = length > 0 ? std::asin(std::clamp(look.z / length, -1.0f, 1.0f)) : 0;
    const float half_angle = game_.field_of_view * 3.14159265f / 360;
    const float focal = width / 2 / std::tan(std::max(half_angle, 0.1f));
    const float horizon =
        std::clamp(height / 2 + std::tan(pitch) * focal, 0.0f, height);
    GUI::DrawRect(0, 0, width, horizon, 96, 150, 210, 255);
    GUI::DrawRect(0, horizon, width, height, 92, 110, 64, 255);
    // A road running to the horizon, so the view's height reads, and houses at fixed headings
    // beyond it, so its turn reads.
    GUI::DrawRect(width * 0.42f, horizon, width * 0.58f, height, 70, 70, 74, 255);
    const float yaw = std::atan2(look.x, look.y);
    const struct {
      float heading, half_width, height;
      int r, g, b;
    } houses[] = {{-0.70f, 0.10f, 0.12f, 190, 160, 130}, {-0.35f, 0.06f, 0.20f, 150, 150, 160},
                  {0.30f, 0.08f, 0.16f, 200, 190, 170}, {0.62f, 0.12f, 0.09f, 170, 120, 100}};
    for (const auto& house : houses) {
      const float off = house.heading - yaw;
      if (std::fabs(off) > 1.2f) continue;
      const float centre = width / 2 + std::tan(off) * focal;
      const float half = house.half_width * focal;
      GUI::DrawRect(centre - half, horizon - house.height * focal, centre + half, horizon,
                    house.r, house.g, house.b, 255);
    }
  }

  gui::testing::GuiFixture gui_;
  vantor::testing::FakeGame game_;
  std::unique_ptr<vantor::Plugin> plugin_;
};

}  // namespace

std::string DefaultConfigFile() {
  vantor::testing::FakeGame game;
  vantor::Plugin plugin(game);
  plugin.Start(2);  // no Vantor.cfg yet: the defaults are written
  const auto file = game.files.find(vantor::SettingsPath(game));
  return file == game.files.end() ? std::string() : file->second;
}

std::vector<Screenshot> DrawScreenshots() {
  std::vector<Screenshot> shots;
  {
    // First person switched on with the change-view control: the caption fades in.
    Session s;
    s.Frames(5);
    s.PressChangeView();
    s.Frames(90);
    shots.push_back({"1-first-person.png", s.Capture()});
    // The mouse looks up and to the right.
    s.Frames(30, {}, -3, 5);
    shots.push_back({"2-looking-around.png", s.Capture()});
  }
  {
    // Alt+B opens the settings over the first-person view on foot.
    Session s;
    s.game().character_model = 105;
    s.Frames(5);
    s.PressChangeView();
    s.Frames(400);  // past the caption
    s.ToggleMenu();
    s.PlaceCursor(820, 560);
    s.Frames(2);
    shots.push_back({"3-settings-on-foot.png", s.Capture()});
  }
  {
    // In a car: the car's offsets become adjustable.
    Session s;
    s.game().EnterVehicle(411);
    s.plugin().settings().VehicleOffsets(411)->y = 0.12f;
    s.Frames(5);
    s.PressChangeView();
    s.Frames(400);
    s.ToggleMenu();
    s.PlaceCursor(700, 300);
    s.Frames(2);
    shots.push_back({"4-settings-in-a-car.png", s.Capture()});
  }
  {
    // The settings on a wide screen.
    Session s;
    s.SetScreen(1280, 720);
    s.Frames(5);
    s.PressChangeView();
    s.Frames(400);
    s.ToggleMenu();
    s.PlaceCursor(760, 610);
    s.Frames(2);
    shots.push_back({"5-settings-wide-screen.png", s.Capture()});
  }
  return shots;
}

}  // namespace ship
