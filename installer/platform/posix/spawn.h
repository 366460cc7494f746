#pragma once
#include <string>
#include <vector>

#include "installer/platform/errors.h"

namespace quillon::posix {

// Starts `program` (a native path) with exactly `argv` (argv[0] first), stdin from /dev/null,
// without a shell and without waiting; a background thread reaps it when it ends.
ErrorCode SpawnDetached(const std::string& program, const std::vector<std::string>& argv);

// The first executable `name` on $PATH; "" when there is none.
std::string FindOnPath(const std::string& name);

}  // namespace quillon::posix
