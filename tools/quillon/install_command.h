#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "installer/platform/env.h"
#include "installer/util/status.h"

namespace quillon::cli {

// Exit codes of `quillon install` and `quillon uninstall`.
enum ExitCode : int {
  kExitOk = 0,
  kExitFailed = 1,         // the run failed (and was rolled back where it could be)
  kExitUsage = 2,          // bad command line, or the wrong kind of file for the command
  kExitBadPackage = 3,     // the file cannot be read or its package is malformed
  kExitNotGameFolder = 4,  // no "gta_sa.exe" or "gta-sa.exe" in the folder
};

// The exit code of a failure of `kind`: a package that is missing, unreadable or damaged is a
// bad package; an unacceptable argument is a usage error.
int ExitCodeFor(const Status& status);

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
