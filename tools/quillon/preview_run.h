#pragma once
#include <string>
#include <vector>

#include "installer/platform/env.h"

namespace quillon::cli {

// What a run of a package writes to the window's log, for the previews of the run's pages.
struct PreviewRun {
  std::vector<std::string> log;
  std::size_t half_log_lines = 0;  // the log when half of the progress was done
  bool failed = false;
};

// Runs the installer's package into a new scratch folder below `scratch_parent` (automatically
// beside a stand-in for the game, else in manual mode) that is removed afterwards, with a registry of its own in memory, so nothing outside the
// scratch folder changes. Paths in the log name `shown_folder` in place of the scratch folder.
PreviewRun RunForPreview(const Env& env, const std::string& installer, const std::string& language,
                         const std::string& scratch_parent, const std::string& shown_folder);

}  // namespace quillon::cli
