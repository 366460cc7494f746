#pragma once
#include <string>

#include "installer/platform/errors.h"

namespace quillon::posix {

// Windows codes with no constant in errors.h, for native failures that have no closer match.
constexpr ErrorCode kTooManyOpenFiles = 4;
constexpr ErrorCode kNotSameDevice = 17;
constexpr ErrorCode kBadExeFormat = 193;
constexpr ErrorCode kFilenameTooLong = 206;

// The Windows code for an errno value. ENOENT becomes "file not found"; callers that know the
// path use FromErrnoAt, which tells a missing file from a missing folder on the way.
ErrorCode FromErrno(int error);
// As FromErrno, but ENOENT becomes err::kPathNotFound when the folder holding `native_path` is
// itself missing, as Windows reports it.
ErrorCode FromErrnoAt(int error, const std::string& native_path);

}  // namespace quillon::posix
