#pragma once
#include "installer/util/status.h"

namespace quillon::cli {

// Exit codes of the quillon commands.
enum ExitCode : int {
  kExitOk = 0,
  kExitFailed = 1,         // the run failed (and was rolled back where it could be)
  kExitUsage = 2,          // bad command line, or the wrong kind of file for the command
  kExitBadPackage = 3,     // the file cannot be read or its package is malformed
  kExitNotGameFolder = 4,  // no "gta_sa.exe" or "gta-sa.exe" in the folder
  kExitLeftChanged = 5,    // uninstalled, but files changed since the install were left as they are
};

// The exit code of a failure of `kind`: a package that is missing, unreadable or damaged is a
// bad package; an unacceptable argument is a usage error.
int ExitCodeFor(const Status& status);

}  // namespace quillon::cli
