#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "installer/platform/env.h"

namespace quillon::cli {

struct PreviewOptions {
  std::string installer;
  std::string language = "EN";
  std::string page = "welcome";  // welcome, progress, finish, failed
  std::string out;
  int scale_percent = 100;  // the display's scaling: the window drawn as at that DPI
};

// `quillon preview <installer.exe> [--lang EN|RU|DE] [--page ...] [--scale 100..300] --out page.png`.
bool ParsePreviewArgs(const std::vector<std::string>& args, PreviewOptions* options,
                      std::string* error);

// Draws the installer's window for its package on that page, in that language, at that display
// scaling, to a PNG, the way the window shows it (native text stands in for the system's). Returns the exit code:
// 0 drawn, 1 the picture could not be made or written, 3 bad package.
int RunPreview(const Env& env, const PreviewOptions& options, std::ostream& out, std::ostream& err);

}  // namespace quillon::cli
