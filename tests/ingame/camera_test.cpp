// Vantor.sp in the game simulator under Wine: the real DLL, loaded by Hooks.asi after GUI.vt,
// in one scripted scenario per game build: the change-view control switches first person on,
// the player walks and looks around with the mouse, the game suspends and resumes the camera,
// Alt+B opens the settings window, a slider is dragged with the simulated mouse, Alt+B closes it
// (Vantor.cfg is saved), the player enters a vehicle and the change-view control switches first
// person off there. Each build runs once (one launcher each); the tests read its report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "gamesim/client/sim_client.h"
#include "gui/skin/default_skin.h"
#include "gui/txd/txd.h"

namespace ingame {
namespace {

using nlohmann::json;

constexpr int kAlt = 18;  // VK_MENU
constexpr int kB = 'B';

// The scenario's frames.
enum : int {
  kSetUp,  // point 2 runs: first person off
  kIdle,
  kViewOn,  // change-view on foot: level 1 -> 3 turns first person on
  kWalk,    // the stick forward, the mouse to the side
  kLook,    // the mouse up
  kStop,
  kSuspend,   // the game suspends first person
  kResume,    // and lets it come back
  kMenuOpen,  // Alt+B
  kMenuHeld,  // still held: no second toggle
  kToSlider,  // keys up; the cursor goes to the left "Offset X" slider's knob
  kPress,
  kDrag,  // 20 units to the right
  kRelease,
  kMenuClose,  // Alt+B: closed and saved
  kKeysUp,
  kEnter,  // into a vehicle of model 411
  kInVehicle,
  kViewOff,  // change-view in the vehicle: level 1 -> 0 turns first person off
  kAfter,
  kFrameCount,
};

bool FirstPersonIn(int frame) {
  return (frame >= kViewOn && frame < kSuspend) || (frame >= kResume && frame < kViewOff);
}

// The camera record of each build (what after-camera B is called on).
constexpr const char* kCameraRecord[4] = {"", "0x00B6F028", "0x00B716A8", "0x00BFBBE0"};

// The cursor starts at (512, 512) and moves 1.25 units per mouse unit (scale 0.0025, speed
// 500; up for a positive y). The window is at (600, 100) on a 1024 x 768 screen, so the slider
// at (100, 110) in it sits at (675, 210), its bar 90 units wide from 630: the knob of a value of
// 0 (range -0.2 to 0.2) is in the middle.
constexpr float kToSliderX = 163.0f / 1.25f;
constexpr float kToSliderY = 302.0f / 1.25f;
constexpr float kDragX = 20.0f / 1.25f;
constexpr float kDraggedValue = -0.2f + (20.0f + 45.0f) / 90.0f * 0.4f;

std::string DictionaryBytes(const std::vector<txd::Texture>& textures) {
  std::vector<std::uint8_t> file;
  std::string error;
  txd::WriteDictionary(textures, &file, &error);
  return std::string(file.begin(), file.end());
}

std::string WriteFixture(const std::string& name, const std::string& bytes) {
  const std::string path = IngameFolder() + "camera_test_" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

json RunScenario(int version) {
  GameRun run(version);
  run.Hooks()
      .File("GUI.vt", "GUI.vt")
      .File("Vantor.sp", "Vantor.sp")
      .FileFrom("MODELS\\Vantor.txd",
                WriteFixture("Vantor.txd", DictionaryBytes(gui::skin::WidgetTextures())))
      .FileFrom("DATA\\FONTS\\vt_font.DAT",
                WriteFixture("vt_font.DAT", gui::skin::FontMetricsFile()))
      .FileFrom("DATA\\FONTS\\vt_font.TXD",
                WriteFixture("vt_font.TXD", DictionaryBytes({gui::skin::FontTexture()})))
      .Camera()
      .Frames(kFrameCount)
      .Png(kMenuHeld, IngameFolder() + "camera_menu_v" + std::to_string(version) + ".png")
      .Png(kWalk, IngameFolder() + "camera_walk_v" + std::to_string(version) + ".png")
      .Act(kViewOn, "view")
      .Act(kWalk, "walk")
      .Input(kWalk, false, 20, 0)
      .Input(kLook, false, 0, 10)
      .Act(kStop, "stop")
      .Act(kSuspend, "suspend=1")
      .Act(kResume, "suspend=0")
      .Input(kMenuOpen, false, 0, 0, {kAlt, kB})
      .Input(kMenuHeld, false, 0, 0, {kAlt, kB})
      .Input(kToSlider, false, kToSliderX, kToSliderY)
      .Input(kPress, true, 0, 0)
      .Input(kDrag, true, kDragX, 0)
      .Input(kRelease, false, 0, 0)
      .Input(kMenuClose, false, 0, 0, {kAlt, kB})
      .Act(kEnter, "enter=411")
      .Act(kViewOff, "view");
  return run.Run();
}

const json& Report(int version) {
  static std::map<int, json> reports;
  auto found = reports.find(version);
  if (found == reports.end()) found = reports.emplace(version, RunScenario(version)).first;
  return found->second;
}

struct Vec {
  double x, y, z;
};
Vec V(const json& a) { return {a[0].get<double>(), a[1].get<double>(), a[2].get<double>()}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(Vec a, double f) { return {a.x * f, a.y * f, a.z * f}; }

void ExpectNear(const Vec& want, const json& got, const char* what) {
  ASSERT_TRUE(got.is_array()) << what;
  EXPECT_NEAR(got[0].get<double>(), want.x, 1e-3) << what;
  EXPECT_NEAR(got[1].get<double>(), want.y, 1e-3) << what;
  EXPECT_NEAR(got[2].get<double>(), want.z, 1e-3) << what;
}

// The view the camera writes last in a frame (at point 8) for the head matrix the simulator
// reported: the head's rows rearranged (at := right, right := -at) and the eye at the model's
// offsets; source, front and up are its position, at and up rows, and the view matrix holds it
// with the right row negated.
void ExpectViewAtTheEye(const json& state, double offset_x, double offset_y, double offset_z) {
  const json& head = state["character"]["head"];
  const Vec right = V(head["at"]) * -1.0;
  const Vec up = V(head["up"]);
  const Vec at = V(head["right"]);
  const Vec eye =
      V(head["position"]) + right * (offset_z + 0.09) + up * (offset_y + 0.09) + at * -offset_x;
  ExpectNear(eye, state["source"], "source");
  ExpectNear(at, state["front"], "front");
  ExpectNear(up, state["up"], "up");
  const json& view = state["view"];
  ASSERT_TRUE(view.is_array());
  ExpectNear(right * -1.0, json{view[0], view[1], view[2]}, "view right (negated)");
  ExpectNear(up, json{view[4], view[5], view[6]}, "view up");
  ExpectNear(at, json{view[8], view[9], view[10]}, "view at");
  ExpectNear(eye, json{view[12], view[13], view[14]}, "view position");
}

struct Cfg {
  bool ok = false;
  std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> FromHex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

template <typename T>
T At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  T value{};
  if (offset + sizeof value <= bytes.size())
    std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// The file's tail after its entries: near clip, field of view, sensitivity, four flag bytes.
void ExpectDefaultTail(const std::vector<std::uint8_t>& cfg, std::size_t at) {
  ASSERT_EQ(cfg.size(), at + 16);
  EXPECT_FLOAT_EQ(At<float>(cfg, at), 0.03f);
  EXPECT_FLOAT_EQ(At<float>(cfg, at + 4), 100.0f);
  EXPECT_FLOAT_EQ(At<float>(cfg, at + 8), 1.0f);
  EXPECT_EQ(std::vector<std::uint8_t>(cfg.begin() + at + 12, cfg.end()),
            (std::vector<std::uint8_t>{1, 0, 1, 0}));
}

bool CameraBuilt() { return std::ifstream(IngameFolder() + "Vantor.sp", std::ios::binary).good(); }

class CameraInGameTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!CameraBuilt()) GTEST_SKIP() << "Vantor.sp is not built in this tree";
  }
  const json& report() {
    const json& r = Report(GetParam());
    EXPECT_FALSE(r.contains("error")) << r.dump(1).substr(0, 4000);
    return r;
  }
  const json& camera() { return report()["camera"]; }
};

TEST_P(CameraInGameTest, StartUpPatchesTheGameOnceAndTheDetourSparesOnlyThePlayer) {
  const int version = GetParam();
  const json& r = report();
  ASSERT_TRUE(r.contains("camera"));
  EXPECT_TRUE(camera()["bad_actions"].empty()) << camera()["bad_actions"];
  const json& before = camera()["code_before"];
  const json& after = camera()["code_after_start"];
  EXPECT_EQ(after["detour"].get<std::string>().substr(0, 2), "E9") << after["detour"];
  EXPECT_EQ(before["detour"], "83 EC 10 56 8B F1");
  if (version == 3) {
    EXPECT_EQ(after["nop_block"], "");
    EXPECT_EQ(r["build3"]["camera_detour_unchanged_before_final"], true);
    EXPECT_EQ(r["build3"]["camera_detour_patched_after_final"], true);
  } else {
    EXPECT_EQ(after["nop_block"], "90 90 90 90 90 90");
    EXPECT_EQ(camera()["code_after_load"]["nop_block"], "90 90 90 90 90 90")
        << "builds 1 and 2 are patched while the plug-in loads";
  }
  EXPECT_EQ(after["switch"], before["switch"]) << "the switch patches wait for first person";

  const json& detour = camera()["detour_check"];
  EXPECT_EQ(detour["player"]["al"], 1);
  EXPECT_TRUE(detour["player"]["events"].empty()) << "the game's routine is not run for the player";
  EXPECT_EQ(detour["other"]["al"], 0);
  EXPECT_EQ(detour["other"]["events"],
            json::array({"routine 200 ecx=" + camera()["other"].get<std::string>()}));
  EXPECT_EQ(detour["player"]["kept_registers"], true);
  EXPECT_EQ(detour["other"]["kept_registers"], true);
}

TEST_P(CameraInGameTest, SwitchPatchesFollowFirstPersonAndAreRevertedByteForByte) {
  const json& frames = camera()["frames"];
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(kFrameCount));
  for (int f = 0; f < kFrameCount; ++f) {
    EXPECT_EQ(frames[f]["patches"], FirstPersonIn(f) ? "on" : "off") << "frame " << f;
  }
  const json& before = camera()["code_before"]["switch"];
  const json& end = camera()["code_at_end"]["switch"];
  ASSERT_EQ(before.size(), end.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(end[i]["bytes"], before[i]["bytes"]) << before[i]["address"];
    EXPECT_EQ(end[i]["protection"], before[i]["protection"]) << before[i]["address"];
  }

  // The view levels the change-view control leaves.
  EXPECT_EQ(frames[kIdle]["on_foot_level"], 1);
  EXPECT_EQ(frames[kViewOn]["on_foot_level"], 1) << "forced back to 1 while first person is on";
  EXPECT_EQ(frames[kViewOn]["screen_fractions"], json::array({0.5, 0.5}));
  EXPECT_EQ(frames[kViewOn]["near_clip_flag"], 1);
  EXPECT_FLOAT_EQ(frames[kViewOn]["near_clip"].get<float>(), 0.03f);
  EXPECT_EQ(frames[kInVehicle]["vehicle_level"], 1);
  EXPECT_EQ(frames[kViewOff]["vehicle_level"], 5);
  EXPECT_EQ(frames[kViewOff]["on_foot_level"], 3);
  EXPECT_NEAR(frames[kViewOff]["screen_fractions"][0].get<double>(), 0.53, 1e-6);
  EXPECT_NEAR(frames[kViewOff]["screen_fractions"][1].get<double>(), 0.4, 1e-6);
  EXPECT_FLOAT_EQ(frames[kViewOff]["field_of_view"].get<float>(), 70.0f);
  EXPECT_FLOAT_EQ(frames[kLook]["field_of_view"].get<float>(), 100.0f) << "the setting";
}

TEST_P(CameraInGameTest, TheCameraIsWrittenAtPointsFourFiveAndEightOnlyWhileFirstPersonIsOn) {
  const int version = GetParam();
  const json& frames = report()["frames"];
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(kFrameCount));
  for (int f = 0; f < kFrameCount; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    const bool on = FirstPersonIn(f);
    for (const json& site : frames[f]) {
      const int point = site["point"];
      EXPECT_EQ(site["kept_registers"], true) << point;
      const bool player = !site.contains("object") || site["object"] == "player";
      const bool written_here = point == 4 || (point == 8 && player);
      EXPECT_EQ(site["camera_written"], on && written_here) << "point " << point;
      if (point == 4) {
        EXPECT_EQ(site["camera_written_before_routine"], on);
      }
    }
    const std::vector<std::string> five = Events(frames[f], 4);
    const std::string after_b =
        std::string("after-camera B ecx=") + kCameraRecord[version] + " arg=0";
    int a_calls = 0, b_calls = 0;
    for (const std::string& event : five) {
      a_calls += event.rfind("after-camera A ecx=", 0) == 0;
      b_calls += event == after_b;
    }
    EXPECT_EQ(a_calls, on ? 1 : 0);
    EXPECT_EQ(b_calls, on ? 1 : 0);
  }
  EXPECT_EQ(Events(frames[kSetUp], 2).empty(), false) << "the set-up builds the caption";
}

TEST_P(CameraInGameTest, TheViewSitsAtTheEyeWithTheOffsetTheSliderSet) {
  const json& frames = camera()["frames"];
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(kFrameCount));
  for (int f : {static_cast<int>(kViewOn), static_cast<int>(kStop), static_cast<int>(kResume)}) {
    SCOPED_TRACE("frame " + std::to_string(f));
    ExpectViewAtTheEye(frames[f], 0, 0, 0);
  }
  for (int f : {static_cast<int>(kRelease), static_cast<int>(kKeysUp)}) {
    SCOPED_TRACE("frame " + std::to_string(f));
    ExpectViewAtTheEye(frames[f], kDraggedValue, 0, 0);
  }
  // The mouse is the camera's during points 4 and 5 and the game's again afterwards.
  EXPECT_EQ(frames[kWalk]["mouse"], json::array({20.0, 0.0}));
  EXPECT_EQ(frames[kLook]["mouse"], json::array({0.0, 10.0}));
  // Walking turns the character to the camera's heading.
  const json& walking = frames[kLook]["character"];
  EXPECT_FLOAT_EQ(walking["heading"].get<float>(), walking["target_heading"].get<float>());
  EXPECT_NE(frames[kLook]["character"]["position"], frames[kViewOn]["character"]["position"]);
}

TEST_P(CameraInGameTest, AltBOpensTheMenuOnceAndClosingSavesTheSlidersOffset) {
  const json& gui = report()["gui"];
  ASSERT_EQ(gui["frames"].size(), static_cast<std::size_t>(kFrameCount));
  const std::size_t before = gui["frames"][kResume]["shapes"].size();
  const std::size_t open = gui["frames"][kMenuHeld]["shapes"].size();
  const std::size_t closed = gui["frames"][kKeysUp]["shapes"].size();
  EXPECT_GT(open, before + 20) << "the window, its labels, sliders and check boxes";
  EXPECT_EQ(gui["frames"][kDrag]["shapes"].size() > before + 20, true) << "still open";
  EXPECT_LT(closed, before + 5);
  EXPECT_EQ(gui["frames"][kMenuHeld]["png_written"], true);

  // The caption, drawn while first person is on, in the screen's bottom-left corner.
  bool caption = false;
  for (const json& shape : gui["frames"][kWalk]["shapes"]) {
    if (shape["texture"] != "plug-in/caption") continue;
    caption = true;
    const json& box = shape["box"];
    EXPECT_NEAR(box[0].get<double>(), 0, 1);
    EXPECT_NEAR(box[2].get<double>(), 257, 1);
    EXPECT_NEAR(box[3].get<double>(), 768, 1);
  }
  EXPECT_TRUE(caption);

  const std::vector<std::uint8_t> loaded = FromHex(camera()["cfg_after_load"]);
  ASSERT_FALSE(loaded.empty()) << "written with its defaults at start";
  EXPECT_EQ(loaded[0], 1);
  EXPECT_EQ(At<std::int32_t>(loaded, 1), 0);
  EXPECT_EQ(At<std::int32_t>(loaded, 5), 0);
  ExpectDefaultTail(loaded, 9);

  const std::vector<std::uint8_t> saved = FromHex(camera()["cfg_at_end"]);
  ASSERT_GE(saved.size(), 25u);
  EXPECT_EQ(saved[0], 1);
  ASSERT_EQ(At<std::int32_t>(saved, 1), 1) << "one character entry: the model shown";
  EXPECT_EQ(At<std::int32_t>(saved, 5), 0) << "model 0";
  EXPECT_NEAR(At<float>(saved, 9), kDraggedValue, 2e-3);
  EXPECT_EQ(At<float>(saved, 13), 0.0f);
  EXPECT_EQ(At<float>(saved, 17), 0.0f);
  EXPECT_EQ(At<std::int32_t>(saved, 21), 0) << "no vehicle entry";
  ExpectDefaultTail(saved, 25);
}

INSTANTIATE_TEST_SUITE_P(Builds, CameraInGameTest, ::testing::Values(1, 2, 3));

TEST(CameraUnknownBuildTest, NothingIsPatchedWrittenOrDrawn) {
  if (!CameraBuilt()) GTEST_SKIP() << "Vantor.sp is not built in this tree";
  const json& r = Report(0);
  ASSERT_FALSE(r.contains("error")) << r.dump(1).substr(0, 4000);
  const json& camera = r["camera"];
  EXPECT_EQ(camera["code_at_end"], camera["code_before"]);
  EXPECT_EQ(camera["code_after_start"], camera["code_before"]);
  EXPECT_FALSE(camera["detour_check"]["player"]["events"].empty())
      << "the game's own routine runs for the player too";
  for (int f = 0; f < kFrameCount; ++f) {
    for (const json& site : r["frames"][f]) {
      EXPECT_EQ(site["camera_written"], false) << f;
    }
    EXPECT_TRUE(r["gui"]["frames"][f]["shapes"].empty()) << f;
  }
}

}  // namespace
}  // namespace ingame
