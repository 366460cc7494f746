// GUI.vt's frame in the game simulator: hook point 1 (the toolkit's processing and rendering of
// a fifteen-widget window) and the flush, against the same frames without the toolkit. The
// process's heaps are walked before and after the timed frames: drawing must not allocate.
// The same frame is also timed in this process, built by the same compiler, over the fake game
// with a renderer that only counts: the toolkit's own cost, which the simulator's figure is
// compared with (on an emulated machine both are slower alike, so the ratio is what tells). The
// simulator's frame is timed in two runs and the toolkit alone before, between and after them;
// the best time of each side is kept: a busy machine only ever makes a frame slower.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "gui/skin/default_skin.h"
#include "gui/txd/txd.h"
#include "gamesim/client/sim_client.h"
#include "gui/testing/fifteen_widget_frame.h"

namespace {

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / frequency.QuadPart;
}

// Microseconds per frame of the toolkit alone: at most `frames`, as many as take about two
// seconds, as the simulator times them.
double ToolkitAloneMicroseconds(int frames, int* timed) {
  gui::testing::FifteenWidgetFrame frame;
  gui::testing::CountingDevice device;
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  for (int i = 0; i < 100; ++i) frame.Run(device);
  QueryPerformanceCounter(&end);
  const double warm = Seconds(start, end);
  if (warm > 0) frames = std::max(100, std::min(frames, static_cast<int>(2.0 / (warm / 100))));
  QueryPerformanceCounter(&start);
  for (int i = 0; i < frames; ++i) frame.Run(device);
  QueryPerformanceCounter(&end);
  *timed = frames;
  return Seconds(start, end) * 1e6 / frames;
}

std::string Fixture(const std::string& name, const std::vector<txd::Texture>& textures) {
  std::vector<std::uint8_t> file;
  std::string error;
  txd::WriteDictionary(textures, &file, &error);
  const std::string path = ingame::IngameFolder() + "gui_bench_" + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                              static_cast<std::streamsize>(file.size()));
  return path;
}

}  // namespace

int main() {
  using ingame::GameRun;
  constexpr int kFrames = 20000;
  const std::string metrics = ingame::IngameFolder() + "gui_bench_vt_font.DAT";
  std::ofstream(metrics, std::ios::binary) << gui::skin::FontMetricsFile();
  auto run_with_gui = [&] {
    return GameRun(1)
        .Hooks()
        .File("GUI.vt", "GUI.vt")
        .GuiPlugin("menu.sp", "fifteen")
        .FileFrom("menu.txd", Fixture("menu.txd", gui::skin::WidgetTextures()))
        .FileFrom("DATA\\FONTS\\vt_font.DAT", metrics)
        .FileFrom("DATA\\FONTS\\vt_font.TXD", Fixture("vt_font.TXD", {gui::skin::FontTexture()}))
        .Gui()
        .Frames(2)
        .Bench(kFrames)
        .Run();
  };
  int alone_frames = 0;
  double alone = ToolkitAloneMicroseconds(kFrames, &alone_frames);
  const nlohmann::json first = run_with_gui();
  alone = std::min(alone, ToolkitAloneMicroseconds(kFrames, &alone_frames));
  const nlohmann::json second = run_with_gui();
  alone = std::min(alone, ToolkitAloneMicroseconds(kFrames, &alone_frames));
  const nlohmann::json without = GameRun(1).Hooks().Gui().Frames(2).Bench(kFrames).Run();
  if (first.contains("error") || second.contains("error") || without.contains("error")) {
    // The errors only: a whole report is long, and slow to print on the emulated test machine.
    for (const nlohmann::json* run : {&first, &second, &without}) {
      if (run->contains("error")) std::printf("%s\n", (*run)["error"].dump().c_str());
    }
    return 1;
  }
  const bool first_faster = first["bench"]["us_per_frame_with_flush"].get<double>() <=
                            second["bench"]["us_per_frame_with_flush"].get<double>();
  const nlohmann::json& a = (first_faster ? first : second)["bench"];
  const nlohmann::json& b = without["bench"];
  const double per_frame = a["us_per_frame_with_flush"].get<double>();
  const double base = b["us_per_frame_with_flush"].get<double>();
  // The simulator times fewer frames where they are slow (see its Bench).
  const double frames = a["frames"].get<double>();
  const double flush = a["us_per_frame_flush"].get<double>();
  std::printf("frames: %.0f (%.0f without the toolkit, %d of the toolkit alone)\n", frames,
              b["frames"].get<double>(), alone_frames);
  std::printf("us per frame with the toolkit (15 widgets, flush included): %.2f\n", per_frame);
  std::printf("us per frame without it: %.2f\n", base);
  std::printf("toolkit cost per frame in the simulator: %.2f us\n", per_frame - base);
  std::printf("  of which the sites (processing, queueing): %.2f us; the flush: %.2f us\n",
              per_frame - flush, flush);
  std::printf("us per frame of the toolkit alone (this process, a counting renderer): %.2f\n",
              alone);
  std::printf("simulator / alone: %.2fx\n", (per_frame - base) / alone);
  std::printf("primitives drawn per frame: %.1f\n",
              a["primitives_drawn"].get<double>() / frames);
  std::printf("render states set per frame: %.1f\n",
              a["render_states_set"].get<double>() / frames);
  std::printf("texture lookups per frame: %.1f\n", a["texture_lookups"].get<double>() / frames);
  std::printf("heap blocks before/after the timed frames: %llu / %llu\n",
              a["heap_blocks_before"].get<unsigned long long>(),
              a["heap_blocks_after"].get<unsigned long long>());
  for (const nlohmann::json* run : {&first, &second}) {
    const nlohmann::json& bench = (*run)["bench"];
    if (bench["heap_blocks_after"] != bench["heap_blocks_before"]) return 1;
  }
  return 0;
}
