// One frame of the camera's callbacks (points 1, 4, 5, 6 and 8) with first person on, over a
// simulated game: on foot with no animation running (every name of the situation is looked up),
// in a vehicle, and with the menu open. Allocations made during the frames are counted: the
// frames must make none.
#include <benchmark/benchmark.h>


#include "bench/common/allocation_count.h"
#include "gui/draw_queue.h"
#include "gui/testing/fake_game.h"
#include "vantor/plugin.h"
#include "vantor/testing/fake_game.h"

namespace {

// The simulated game without its call records, which would allocate.
class QuietGame : public vantor::testing::FakeGame {
 public:
  bool AnimationRunning(const char* name) override {
    return !animations.empty() && animations.count(name) != 0;
  }
  void AfterCameraA() override { ++after_camera_calls; }
  void AfterCameraB() override { ++after_camera_calls; }
  void SetSwitchPatches(bool on) override { switch_patches_on = on; }
  long long after_camera_calls = 0;
};

enum Scene { kOnFoot, kInVehicle, kMenuOpen };

void BM_CameraFrame(benchmark::State& state) {
  gui::testing::GuiFixture gui_fixture;
  QuietGame game;
  auto plugin = std::make_unique<vantor::Plugin>(game);
  plugin->Start(1);
  plugin->SetUp();
  const auto scene = static_cast<Scene>(state.range(0));
  if (scene == kInVehicle) game.EnterVehicle(411);
  auto frame = [&] {
    game.Advance(16);
    game.delta_x = (game.clock % 7) - 3.0f;
    game.delta_y = (game.clock % 5) - 2.0f;
    game.stick_y = -128;
    plugin->PerFrameUpdate();
    plugin->BeforeCamera();
    plugin->OnFootMovement();
    plugin->AfterCamera();
    plugin->AfterCharacter(game.PlayerCharacter());
    GUI::Process();
    GUI::Render();
    gui::ClearQueue();
  };
  frame();
  if (scene == kInVehicle) {
    game.PressChangeView();
  } else {
    game.on_foot_level = 3;
  }
  if (scene == kMenuOpen) game.keys_down = {0x12, 66};
  frame();
  game.keys_down.clear();
  for (int i = 0; i < 3; ++i) frame();  // whatever is made once is made by now
  if (!plugin->camera().FirstPersonOn()) state.SkipWithError("first person did not come on");
  const long long allocations_before = bench::AllocationCount();
  long long frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(bench::AllocationCount() - allocations_before) / frames;
  benchmark::DoNotOptimize(game.after_camera_calls);
}
BENCHMARK(BM_CameraFrame)->ArgName("scene")->Arg(kOnFoot)->Arg(kInVehicle)->Arg(kMenuOpen)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
