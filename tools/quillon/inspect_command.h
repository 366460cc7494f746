#pragma once
#include <ostream>
#include <string>

#include "installer/platform/env.h"

namespace quillon::cli {

// `quillon inspect <file>`: prints what the package in an installer or uninstaller carries.
// Returns the process exit code: kExitOk when valid, else the code of the failure's kind
// (kExitBadPackage for a missing, unreadable or malformed file).
int RunInspect(const Env& env, const std::string& file, std::ostream& out, std::ostream& err);

}  // namespace quillon::cli
