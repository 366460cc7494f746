// One frame of the toolkit over a window of fifteen widgets: every root processed and rendered
// (shapes queued), then the queue flushed to a renderer that only counts. Allocations made
// during the frames are counted too: drawing must not allocate.
#include <benchmark/benchmark.h>

#include "bench/common/allocation_count.h"
#include "gui/testing/fifteen_widget_frame.h"

namespace {

void BM_FifteenWidgetFrame(benchmark::State& state) {
  gui::testing::FifteenWidgetFrame frame;
  gui::testing::CountingDevice device;
  long long shapes = 0;
  long long frames = 0;
  const long long allocations_before = bench::AllocationCount();
  for (auto _ : state) {
    shapes += frame.Run(device);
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
