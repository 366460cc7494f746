// gamesim.dll's entry, called by the launcher.
#include <windows.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "gamesim/game_folder.h"
#include "gamesim/options.h"
#include "gamesim/simulation.h"

extern "C" __declspec(dllexport) int GameSimMain(void* space_begin, void* space_end) {
  using namespace gamesim;
  std::vector<std::string> args = SplitCommandLine(GetCommandLineA());
  if (!args.empty()) args.erase(args.begin());
  Options options;
  std::string error;
  if (!ParseOptions(args, &options, &error)) {
    std::printf("%s\n", nlohmann::json{{"error", error}}.dump().c_str());
    return 2;
  }
  if (options.run_in_folder) return RunGame(options, space_begin, space_end);
  return RunInTemporaryFolder(options, args);
}
