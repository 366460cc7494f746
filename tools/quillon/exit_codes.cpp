#include "tools/quillon/exit_codes.h"

namespace quillon::cli {

int ExitCodeFor(const Status& status) {
  switch (status.kind()) {
    case Status::Kind::kOk:
      return kExitOk;
    case Status::Kind::kInvalidArgument:
      return kExitUsage;
    case Status::Kind::kCorruption:
    case Status::Kind::kIOError:
    case Status::Kind::kNotFound:
      break;
  }
  return kExitBadPackage;
}

}  // namespace quillon::cli
