// Cost of one frame's dispatch in the hook table: the eight point passes the game's sites make
// (points 4 and 5 share a site), with 20 callbacks registered; beside it the same frame with a
// pass over all 1000 entries, which the early stop at the first free entry replaces. Also counts
// heap allocations during the frames: there must be none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "Hooks/hook_table.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counting replacements of the global allocation functions (malloc and free pair up here).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kPassesPerFrame = 8;
int g_calls = 0;
void Callback() { benchmark::DoNotOptimize(++g_calls); }
void ObjectCallback(void* object) {
  benchmark::DoNotOptimize(object);
  ++g_calls;
}

// 20 registrations spread over the eight points.
hooks::HookTable& Table() {
  static hooks::HookTable table = [] {
    hooks::HookTable t;
    t.Clear();
    const int points[20] = {1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 7, 7, 8, 8, 8};
    for (int point : points) {
      t.Add(point, point == 8 ? reinterpret_cast<void*>(ObjectCallback)
                              : reinterpret_cast<void*>(Callback));
    }
    return t;
  }();
  return table;
}

void FullScan(const hooks::HookTable& table, int point, void* object) {
  for (int i = 0; i < hooks::kHookTableSize; ++i) {
    const hooks::HookEntry& entry = table.entry(i);
    if (entry.callback == nullptr || entry.point != point) continue;
    if (point == 8) {
      reinterpret_cast<hooks::ObjectCallback>(entry.callback)(object);
    } else {
      reinterpret_cast<hooks::PlainCallback>(entry.callback)();
    }
  }
}

template <bool kEarlyStop>
void BM_DispatchFrame(benchmark::State& state) {
  const hooks::HookTable& table = Table();
  int object = 0;
  auto frame = [&] {
    for (int point = 1; point <= kPassesPerFrame; ++point) {
      if (kEarlyStop) {
        if (point == 8) {
          hooks::RunObjectCallbacks(table, point, &object);
        } else {
          hooks::RunCallbacks(table, point);
        }
      } else {
        FullScan(table, point, &object);
      }
    }
  };
  // Allocations are counted over untimed frames: the timing loop itself may allocate.
  constexpr int kCountedFrames = 1000;
  const long allocations_before = g_allocations;
  for (int i = 0; i < kCountedFrames; ++i) frame();
  const long allocations = g_allocations - allocations_before;
  for (auto _ : state) frame();
  const double frames = static_cast<double>(state.iterations());
  state.counters["ns_per_dispatch"] = benchmark::Counter(
      frames * kPassesPerFrame, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / kCountedFrames;
  state.counters["callbacks_per_frame"] = 20;
}

BENCHMARK_TEMPLATE(BM_DispatchFrame, true)->Name("dispatch_frame/stop_at_first_free");
BENCHMARK_TEMPLATE(BM_DispatchFrame, false)->Name("dispatch_frame/all_1000_entries");

}  // namespace

BENCHMARK_MAIN();
