/*
 * Translates errno values into the Windows error codes the installer's callers compare against.
 * For ENOENT, one extra stat of the parent folder tells a missing file from a missing folder.
 */
#include "installer/platform/posix/posix_errors.h"

#include <sys/stat.h>

#include <cerrno>

namespace quillon::posix {

ErrorCode FromErrno(int error) {
  switch (error) {
    case 0: return err::kSuccess;
    case ENOENT: return err::kFileNotFound;
    case ENOTDIR: return err::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return err::kAccessDenied;
    case EBADF: return err::kInvalidHandle;
    case ENOMEM: return err::kNotEnoughMemory;
    case EIO: return err::kWriteFault;
    case EBUSY:
    case ETXTBSY: return err::kSharingViolation;
    case EAGAIN: return err::kLockViolation;
    case EEXIST: return err::kAlreadyExists;
    case EINVAL: return err::kInvalidParameter;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return err::kDiskFull;
    case ENOTEMPTY: return err::kDirNotEmpty;
    case ELOOP: return err::kInvalidName;
    case ENAMETOOLONG: return kFilenameTooLong;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EXDEV: return kNotSameDevice;
    case ENOEXEC: return kBadExeFormat;
    case ENOSYS:
    case EOPNOTSUPP: return err::kNotSupported;
    // Any errno without a case, EINTR included, falls to the generic invalid-function code.
    default: return err::kInvalidFunction;
  }
}

ErrorCode FromErrnoAt(int error, const std::string& native_path) {
  if (error != ENOENT) return FromErrno(error);
  const std::size_t slash = native_path.rfind('/');
  // A bare name, or a path directly under the root such as "/x" (slash at 0), has no parent to
  // test, so it counts as a missing file.
  if (slash == std::string::npos || slash == 0) return err::kFileNotFound;
  struct stat st;
  const std::string parent = native_path.substr(0, slash);
  // An existing parent folder means only the leaf is missing; a parent that is missing or is a
  // file gives path not found.
  if (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return err::kFileNotFound;
  return err::kPathNotFound;
}

}  // namespace quillon::posix
