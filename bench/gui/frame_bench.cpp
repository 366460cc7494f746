// One frame of the toolkit over a window of fifteen widgets: every root processed and rendered
// (shapes queued), then the queue flushed to a renderer that only counts. Allocations made
// during the frames are counted too: drawing must not allocate.
#include <benchmark/benchmark.h>


#include "bench/common/allocation_count.h"
#include "gui/cursor.h"
#include "gui/skin/default_skin.h"
#include "gui/testing/demo_menu.h"
#include "gui/testing/fake_game.h"

namespace {

class CountingDevice : public gui::RenderDevice {
 public:
  void SetRenderState(int, std::uintptr_t) override { ++states; }
  void DrawPrimitive(int, GUIVertex*, int count) override { vertices += count; }
  long long states = 0;
  long long vertices = 0;
};

std::string Bytes(const std::vector<txd::Texture>& textures) {
  std::vector<std::uint8_t> file;
  std::string error;
  txd::WriteDictionary(textures, &file, &error);
  return std::string(file.begin(), file.end());
}

void BM_FifteenWidgetFrame(benchmark::State& state) {
  gui::testing::GuiFixture fixture;
  fixture.game.files["C:\\game\\menu.txd"] = Bytes(gui::skin::WidgetTextures());
  fixture.game.files["C:\\game\\\\DATA\\FONTS\\vt_font.DAT"] = gui::skin::FontMetricsFile();
  fixture.game.files["C:\\game\\\\DATA\\FONTS\\vt_font.TXD"] = Bytes({gui::skin::FontTexture()});
  GUIMain* root = GUIMain::Create(const_cast<char*>("menu.txd"), const_cast<char*>("menu"),
                                  const_cast<char*>("vt_font"));
  float values[4] = {0.1f, 0.4f, 0.7f, 1.0f};
  gui::testing::BuildFifteenWidgetWindow(root, values);
  root->SetMouseState(true);
  CountingDevice device;
  GUI::Process();  // a first frame outside the count: whatever is made once is made by then
  GUI::Render();
  gui::FlushQueue(device);
  long long shapes = 0;
  long long frames = 0;
  const long long allocations_before = bench::AllocationCount();
  for (auto _ : state) {
    fixture.game.NextFrame(false, 0.5f, 0.25f);
    GUI::Process();
    GUI::Render();
    shapes += gui::QueuedShapeCount();
    gui::FlushQueue(device);
    ++frames;
  }
  const long long allocations = bench::AllocationCount() - allocations_before;
  state.counters["shapes_per_frame"] = static_cast<double>(shapes) / frames;
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
  benchmark::DoNotOptimize(device.vertices);
}
BENCHMARK(BM_FifteenWidgetFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
