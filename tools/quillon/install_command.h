#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "installer/platform/env.h"
#include "installer/util/status.h"
#include "tools/quillon/exit_codes.h"

namespace quillon::cli {

struct InstallOptions {
  std::string installer = "";
  std::string game = "";
  bool manual = false;
  std::string language = "EN";
};

struct UninstallOptions {
  std::string uninstaller = "";
  std::string game = "";  // "" = the folder the uninstaller records
  std::string language = "EN";
};

struct Console {
  std::ostream& out;
  std::ostream& err;
  bool terminal = false;  // out is a terminal: draw a progress bar
};

// Parse the arguments after the command word; false with *error set on a bad command line.
bool ParseInstallArgs(const std::vector<std::string>& args, InstallOptions* options,
                      std::string* error);
bool ParseUninstallArgs(const std::vector<std::string>& args, UninstallOptions* options,
                        std::string* error);

// `quillon install`: runs the installer's package through the same engine as the installer's
// window, silently (failures are printed, never shown in boxes).
int RunInstall(const Env& env, const InstallOptions& options, Console& console);
// `quillon uninstall`: runs an uninstaller's records, then deletes the uninstaller.
int RunUninstall(const Env& env, const UninstallOptions& options, Console& console);

}  // namespace quillon::cli
