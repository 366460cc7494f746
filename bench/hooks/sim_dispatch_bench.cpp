// Dispatch cost in the game simulator: the real Hooks.asi with 20 callbacks registered over all
// eight points, frames run through the patched sites, set against calling the game's routines
// directly. Prints the figures; also the heap blocks in use before and after the timed frames,
// which must be the same.
#include <cstdio>

#include "gamesim/client/sim_client.h"

int main() {
  constexpr int kFrames = 200000;
  const nlohmann::json report = ingame::GameRun(1)
                                    .Hooks()
                                    .Plugin("bench.vt", "n1x3,n2x2,n3x2,n4x3,n5x3")
                                    .Plugin("bench.sp", "n6x2,n7x2,n8x3")
                                    .Frames(0)
                                    .Bench(kFrames)
                                    .Run();
  if (report.contains("error") || !report.contains("bench")) {
    std::fprintf(stderr, "simulator run failed:\n%s\n", report.dump(1).c_str());
    return 1;
  }
  const nlohmann::json& bench = report["bench"];
  std::printf("Hooks.asi dispatch in the game simulator (build 1, 20 callbacks, %d frames of %d "
              "site calls)\n",
              bench["frames"].get<int>(), bench["site_calls_per_frame"].get<int>());
  std::printf("  ns per site call through the dispatcher : %8.1f\n",
              bench["ns_per_site_call"].get<double>());
  std::printf("  ns per direct call of the game routine  : %8.1f\n",
              bench["ns_per_direct_routine_call"].get<double>());
  std::printf("  ns of dispatch per site call            : %8.1f\n",
              bench["ns_dispatch_overhead_per_site_call"].get<double>());
  std::printf("  heap blocks in use before / after       : %llu / %llu\n",
              bench["heap_blocks_before"].get<unsigned long long>(),
              bench["heap_blocks_after"].get<unsigned long long>());
  std::printf("  heap bytes in use before / after        : %llu / %llu\n",
              bench["heap_bytes_before"].get<unsigned long long>(),
              bench["heap_bytes_after"].get<unsigned long long>());
  return 0;
}
