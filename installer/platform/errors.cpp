#include "installer/platform/errors.h"

namespace quillon {

std::string DescribeError(ErrorCode code) {
  switch (code) {
    case err::kSuccess: return "success";
    case err::kFileNotFound: return "file not found";
    case err::kPathNotFound: return "path not found";
    case err::kAccessDenied: return "access denied";
    case err::kInvalidHandle: return "invalid handle";
    case err::kNotEnoughMemory: return "not enough memory";
    case err::kInvalidData: return "invalid data";
    case err::kWriteFault: return "write fault";
    case err::kReadFault: return "read fault";
    case err::kSharingViolation: return "file is in use by another process";
    case err::kLockViolation: return "file region is locked by another process";
    case err::kHandleEof: return "reached the end of the file";
    case err::kNotSupported: return "not supported";
    case err::kFileExists: return "file exists";
    case err::kInvalidParameter: return "invalid parameter";
    case err::kDiskFull: return "disk full";
    case err::kInvalidName: return "invalid file name";
    case err::kNegativeSeek: return "seek before the start of the file";
    case err::kDirNotEmpty: return "folder not empty";
    case err::kAlreadyExists: return "already exists";
    case err::kDirectory: return "not a folder";
    default: return "system error " + std::to_string(code);
  }
}

}  // namespace quillon
