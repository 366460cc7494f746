#pragma once
#include <string>
#include <utility>
#include <vector>

#include "installer/platform/errors.h"

namespace quillon::posix {

using EnvironmentVariables = std::vector<std::pair<std::string, std::string>>;

// Starts `program` (a native path) with exactly `argv` (argv[0] first), this process's
// environment with `variables` set over it, and stdin from /dev/null; without a shell and
// without waiting. A background thread reaps it when it ends.
ErrorCode SpawnDetached(const std::string& program, const std::vector<std::string>& argv,
                        const EnvironmentVariables& variables = {});

// The first executable `name` on $PATH; "" when there is none.
std::string FindOnPath(const std::string& name);

}  // namespace quillon::posix
