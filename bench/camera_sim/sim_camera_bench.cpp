// Vantor.sp's frame in the game simulator: first person on, the player walking, every site of a
// frame but the set-up (points 1, 3, 4 and 5, 6, 7 and 8 on the player) and GUI.vt's flush,
// against the same frames with GUI.vt alone. The process's heaps are walked before and after
// the timed frames: the camera must not allocate per frame.
#include <cstdio>
#include <fstream>

#include "gamesim/client/sim_client.h"
#include "gui/skin/default_skin.h"
#include "gui/txd/txd.h"

namespace {

std::string Fixture(const std::string& name, const std::string& bytes) {
  const std::string path = ingame::IngameFolder() + "camera_bench_" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string Dictionary(const std::vector<txd::Texture>& textures) {
  std::vector<std::uint8_t> file;
  std::string error;
  txd::WriteDictionary(textures, &file, &error);
  return std::string(file.begin(), file.end());
}

nlohmann::json Run(bool camera, int frames) {
  ingame::GameRun run(1);
  run.Hooks().File("GUI.vt", "GUI.vt");
  if (camera) run.File("Vantor.sp", "Vantor.sp");
  return run
      .FileFrom("MODELS\\Vantor.txd",
                Fixture("Vantor.txd", Dictionary(gui::skin::WidgetTextures())))
      .FileFrom("DATA\\FONTS\\vt_font.DAT", Fixture("vt_font.DAT", gui::skin::FontMetricsFile()))
      .FileFrom("DATA\\FONTS\\vt_font.TXD",
                Fixture("vt_font.TXD", Dictionary({gui::skin::FontTexture()})))
      .Camera()
      .Frames(4)
      .Act(2, "view")
      .Act(3, "walk")
      .Bench(frames)
      .Run();
}

}  // namespace

int main() {
  constexpr int kFrames = 20000;
  const nlohmann::json with_camera = Run(true, kFrames);
  const nlohmann::json without = Run(false, kFrames);
  if (with_camera.contains("error") || without.contains("error") ||
      with_camera["camera"]["frames"][3]["patches"] != "on") {
    std::printf("%s\n%s\n", with_camera.dump(1).substr(0, 20000).c_str(),
                without.dump(1).substr(0, 4000).c_str());
    return 1;
  }
  const nlohmann::json& a = with_camera["bench"];
  const nlohmann::json& b = without["bench"];
  const double per_frame = a["us_per_frame_with_flush"].get<double>();
  const double base = b["us_per_frame_with_flush"].get<double>();
  // The simulator times fewer frames where they are slow (see its Bench).
  const double frames = a["frames"].get<double>();
  std::printf("frames: %.0f (first person on, walking, build 1)\n", frames);
  std::printf("us per frame with the camera (flush included): %.2f\n", per_frame);
  std::printf("us per frame without it: %.2f\n", base);
  std::printf("camera cost per frame: %.2f us\n", per_frame - base);
  std::printf("game routine calls per frame with the camera: %.1f\n",
              a["routine_calls_seen"].get<double>() / frames);
  std::printf("heap blocks before/after the timed frames: %llu / %llu\n",
              a["heap_blocks_before"].get<unsigned long long>(),
              a["heap_blocks_after"].get<unsigned long long>());
  return a["heap_blocks_after"] == a["heap_blocks_before"] ? 0 : 1;
}
