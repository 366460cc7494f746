#pragma once
#include <string>
#include <vector>

#include "gamesim/options.h"

namespace gamesim {

// The name the launcher takes in the game folder, and the report the game process leaves there.
inline constexpr char kGameExeName[] = "gta_sa.exe";
inline constexpr char kReportName[] = "gamesim-report.json";

// Lays out a game folder in a new temporary folder (this launcher as the game's executable,
// gamesim.dll, the files the options name), runs the game there as its own process, prints its
// report on stdout and removes the folder. Returns 0 when a report was printed.
int RunInTemporaryFolder(const Options& options, const std::vector<std::string>& args);

}  // namespace gamesim
