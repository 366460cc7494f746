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

// Runs the installer's package as the window does, entirely in memory: a copy of the
// installer, a stand-in game folder (the game's program and its model archives, empty), the
// documents folder and the registry all live in an in-memory machine, so a preview changes
// nothing on the modder's. A package whose run needs more of the game than the stand-in has is
// extracted in manual mode instead. With `failing`, a write half-way through the run fails, so
// that the log shows a failed run and its rollback as the window would. Paths in the log name
// `shown_folder` in place of the stand-in's folder.
PreviewRun RunForPreview(const Env& env, const std::string& installer, const std::string& language,
                         const std::string& shown_folder, bool failing = false);

}  // namespace quillon::cli
