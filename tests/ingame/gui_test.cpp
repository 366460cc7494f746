// GUI.vt in the game simulator under Wine: the real DLL, loaded by Hooks.asi, drawing a menu
// that a plug-in builds through its exports. Each frame's drawing at the flush is compared with
// what the portable toolkit draws for the same input, and a frame's picture with one the test
// draws itself from those expected shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "gamesim/frame/rasteriser.h"
#include "gui/cursor.h"
#include "gui/skin/default_skin.h"
#include "gui/testing/demo_menu.h"
#include "gui/testing/fake_game.h"
#include "gamesim/client/sim_client.h"

namespace ingame {
namespace {

using nlohmann::json;

constexpr char kOriginalMouseCall[3][15] = {"E8 9C F6 FE FF", "E8 9C F6 FE FF",
                                            "E8 AC DD FE FF"};
constexpr char kNops[] = "90 90 90 90 90";
constexpr int kHideCursorAt = 8;
constexpr int kPictureFrame = 3;

struct Input {
  bool left;
  float dx, dy;
  std::vector<int> keys;
};

// The cursor (mouse scale 0.0025: a delta moves it 1.25 units) goes to the button, clicks it,
// goes to the text field, clicks it, types a 7; the plug-in hides the cursor in frame 8.
const std::vector<Input>& Script() {
  static const std::vector<Input> script = {
      {false, 0, 0, {}},      {false, -50, 41.6f, {}}, {true, 0, 0, {}},  {false, 0, 0, {}},
      {false, 0, -56, {}},    {true, 0, 0, {}},        {false, 0, 0, {}}, {false, 0, 0, {'7'}},
      {false, 0, 0, {}},      {false, 0, 0, {}},
  };
  return script;
}

std::string Bytes(const std::vector<txd::Texture>& textures) {
  std::vector<std::uint8_t> file;
  std::string error;
  txd::WriteDictionary(textures, &file, &error);
  return std::string(file.begin(), file.end());
}

struct Files {
  std::string menu = Bytes(gui::skin::WidgetTextures());
  std::string font_metrics = gui::skin::FontMetricsFile();
  std::string font = Bytes({gui::skin::FontTexture()});
};

const Files& SkinFiles() {
  static const Files files;
  return files;
}

std::string WriteFixture(const std::string& name, const std::string& bytes) {
  const std::string path = IngameFolder() + "gui_test_" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string AfterSlash(const std::string& name) { return name.substr(name.find('/') + 1); }

struct ExpectedFrame {
  gui::testing::FlushRecord record;
  std::vector<std::string> textures;  // per draw, "" for none
  std::vector<std::pair<int, std::string>> states;
};

// The portable toolkit, given the same menu, skin and input as the game.
std::vector<ExpectedFrame> ExpectedFrames() {
  gui::testing::GuiFixture fixture;
  gui::testing::FakeGame& game = fixture.game;
  game.mouse_scale = 0.0025f;
  game.files["C:\\game\\menu.txd"] = SkinFiles().menu;
  game.files["C:\\game\\\\DATA\\FONTS\\vt_font.DAT"] = SkinFiles().font_metrics;
  game.files["C:\\game\\\\DATA\\FONTS\\vt_font.TXD"] = SkinFiles().font;
  GUIMain* root = GUIMain::Create(const_cast<char*>("menu.txd"), const_cast<char*>("menu"),
                                  const_cast<char*>("vt_font"));
  gui::testing::DemoMenu menu;
  gui::testing::BuildDemoMenu(root, &menu);
  root->SetMouseState(true);
  std::vector<ExpectedFrame> frames;
  for (std::size_t f = 0; f < Script().size(); ++f) {
    const Input& input = Script()[f];
    game.NextFrame(input.left, input.dx, input.dy);
    game.PressKeys(std::set<int>(input.keys.begin(), input.keys.end()));
    GUI::Process();
    GUI::Render();
    if (static_cast<int>(f) == kHideCursorAt) root->SetMouseState(false);
    gui::testing::RecordingDevice device;
    gui::FlushQueue(device);
    ExpectedFrame frame;
    frame.record = device.record;
    auto name = [&game](std::uintptr_t raster) {
      const txd::Texture* pixels = game.RasterPixels(raster);
      return pixels != nullptr ? pixels->name : std::string();
    };
    for (const auto& draw : device.record.draws) frame.textures.push_back(name(draw.raster));
    for (const auto& state : device.record.states) {
      frame.states.push_back({state.state, state.state == 1 ? name(state.value)
                                                            : std::to_string(state.value)});
    }
    frames.push_back(std::move(frame));
  }
  return frames;
}

gamesim::Picture ExpectedPicture(const ExpectedFrame& frame) {
  const std::vector<txd::Texture> textures = [] {
    std::vector<txd::Texture> all = gui::skin::WidgetTextures();
    all.push_back(gui::skin::FontTexture());
    return all;
  }();
  std::vector<gamesim::RasterImage> images;
  for (const txd::Texture& t : textures) images.push_back({t.width, t.height, t.rgba.data(), true});
  std::vector<gamesim::DrawnShape> shapes;
  for (std::size_t i = 0; i < frame.record.draws.size(); ++i) {
    const auto& draw = frame.record.draws[i];
    gamesim::DrawnShape shape{draw.type, {}, 0, static_cast<int>(draw.vertex_alpha),
                              static_cast<int>(draw.source_blend),
                              static_cast<int>(draw.destination_blend), static_cast<int>(draw.filter)};
    for (const GUIVertex& v : draw.vertices) {
      shape.vertices.push_back({v.x, v.y, v.z, v.rhw, v.color, v.u, v.v});
    }
    for (std::size_t t = 0; t < textures.size(); ++t) {
      if (textures[t].name == frame.textures[i]) shape.raster = t + 1;
    }
    shapes.push_back(shape);
  }
  return gamesim::Rasterise(shapes, 1024, 768, [&](std::uintptr_t raster) {
    return raster == 0 ? nullptr : &images[raster - 1];
  });
}

json RunMenu(int version, const std::string& png) {
  GameRun run(version);
  run.Hooks()
      .File("GUI.vt", "GUI.vt")
      .GuiPlugin("menu.sp", "menu,hide-cursor-at=" + std::to_string(kHideCursorAt))
      .FileFrom("menu.txd", WriteFixture("menu.txd", SkinFiles().menu))
      .FileFrom("DATA\\FONTS\\vt_font.DAT", WriteFixture("vt_font.DAT", SkinFiles().font_metrics))
      .FileFrom("DATA\\FONTS\\vt_font.TXD", WriteFixture("vt_font.TXD", SkinFiles().font))
      .Gui()
      .Frames(static_cast<int>(Script().size()))
      .Png(kPictureFrame, png);
  for (std::size_t f = 0; f < Script().size(); ++f) {
    const Input& input = Script()[f];
    run.Input(static_cast<int>(f), input.left, input.dx, input.dy, input.keys);
  }
  return run.Run();
}

class GuiInGameTest : public ::testing::TestWithParam<int> {};

TEST_P(GuiInGameTest, TheMenuIsDrawnAtTheFlushAsTheToolkitDrawsIt) {
  const int version = GetParam();
  const std::string png = IngameFolder() + "gui_menu_v" + std::to_string(version) + ".png";
  const json report = RunMenu(version, png);
  ASSERT_FALSE(report.contains("error")) << report.dump(1);
  const json& gui = report["gui"];
  EXPECT_EQ(gui["flush_patched"], true);
  EXPECT_EQ(gui["flush_call_before"].get<std::string>().substr(0, 2), "E8");
  EXPECT_EQ(gui["mouse_call_before"], kOriginalMouseCall[version - 1]);
  EXPECT_EQ(gui["texture_slots"], json::array({"fonts", "menu", "vt_font"}))
      << "the game's own fonts, then the menu's dictionary and its font";
  if (version == 3) {
    EXPECT_EQ(report["build3"]["gui_flush_unchanged_before_final"], true);
    EXPECT_EQ(report["build3"]["gui_flush_patched_after_final"], true);
    EXPECT_TRUE(report["build3"]["gui_frame_before_final"]["shapes"].empty());
  }

  const std::vector<ExpectedFrame> expected = ExpectedFrames();
  ASSERT_EQ(gui["frames"].size(), expected.size());
  for (std::size_t f = 0; f < expected.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const json& frame = gui["frames"][f];
    EXPECT_EQ(frame["events"], json::array({"routine 100 ecx=0x00C1F000"}))
        << "the game's own routine runs first, with its object";
    EXPECT_EQ(frame["kept_registers"], true);
    EXPECT_EQ(frame["mouse_call"], static_cast<int>(f) <= kHideCursorAt
                                       ? std::string(kNops)
                                       : std::string(kOriginalMouseCall[version - 1]));
    const json& shapes = frame["shapes"];
    ASSERT_EQ(shapes.size(), expected[f].record.draws.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      const json& shape = shapes[i];
      const auto& draw = expected[f].record.draws[i];
      EXPECT_EQ(AfterSlash(shape["texture"]), expected[f].textures[i]) << "shape " << i;
      EXPECT_EQ(shape["type"], draw.type);
      ASSERT_EQ(shape["vertices"].size(), draw.vertices.size());
      for (std::size_t v = 0; v < draw.vertices.size(); ++v) {
        const json& got = shape["vertices"][v];
        const GUIVertex& want = draw.vertices[v];
        EXPECT_NEAR(got[0].get<double>(), want.x, 1e-3) << "shape " << i;
        EXPECT_NEAR(got[1].get<double>(), want.y, 1e-3) << "shape " << i;
        EXPECT_NEAR(got[5].get<double>(), want.u, 1e-5) << "shape " << i;
        EXPECT_NEAR(got[6].get<double>(), want.v, 1e-5) << "shape " << i;
        char color[16];
        std::snprintf(color, sizeof color, "0x%08X", static_cast<unsigned>(want.color));
        EXPECT_EQ(got[4], color) << "shape " << i;
      }
    }
    ASSERT_EQ(frame["states"].size(), expected[f].states.size());
    for (std::size_t s = 0; s < expected[f].states.size(); ++s) {
      const json& got = frame["states"][s];
      EXPECT_EQ(got[0], expected[f].states[s].first);
      const std::string value = got[1].is_string() ? AfterSlash(got[1]) : std::to_string(got[1].get<std::uint64_t>());
      EXPECT_EQ(value, expected[f].states[s].second) << "state " << s;
    }
  }

  // The picture the game would show, against the one drawn from the expected shapes.
  ASSERT_EQ(gui["frames"][kPictureFrame]["png_written"], true);
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 4);
  ASSERT_NE(pixels, nullptr);
  const gamesim::Picture want = ExpectedPicture(expected[kPictureFrame]);
  ASSERT_EQ(w, want.width);
  ASSERT_EQ(h, want.height);
  int differing = 0;
  for (std::size_t i = 0; i < want.rgba.size(); ++i) {
    differing += std::abs(int(pixels[i]) - int(want.rgba[i])) > 8;
  }
  stbi_image_free(pixels);
  EXPECT_LT(differing, w * h / 200) << png;
}

INSTANTIATE_TEST_SUITE_P(Builds, GuiInGameTest, ::testing::Values(1, 2, 3));

TEST(GuiUnknownBuildTest, NothingIsDrawnAndNothingPatched) {
  const json report = RunMenu(0, IngameFolder() + "gui_menu_v0.png");
  ASSERT_FALSE(report.contains("error")) << report.dump(1);
  const json& gui = report["gui"];
  EXPECT_EQ(gui["flush_patched"], false);
  EXPECT_EQ(gui["flush_call_after"], gui["flush_call_before"]);
  EXPECT_EQ(gui["texture_slots"], json::array({"fonts"}))
      << "an unknown executable's routines are not called";
  for (const json& frame : gui["frames"]) {
    EXPECT_TRUE(frame["shapes"].empty());
    EXPECT_TRUE(frame["states"].empty());
    EXPECT_EQ(frame["mouse_call"], kOriginalMouseCall[0]);
  }
}

}  // namespace
}  // namespace ingame

