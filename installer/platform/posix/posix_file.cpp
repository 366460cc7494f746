#include "installer/platform/posix/posix_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>

#include "installer/platform/posix/posix_errors.h"

namespace quillon::posix {
namespace {

constexpr std::uint64_t kMaxOffset = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());

}  // namespace

PosixFile::~PosixFile() { close(fd_); }

ErrorCode PosixFile::Read(void* buffer, std::size_t size, std::size_t* read) {
  auto* out = static_cast<unsigned char*>(buffer);
  std::size_t total = 0;
  ErrorCode result = err::kSuccess;
  while (total < size) {
    const ssize_t got = pread(fd_, out + total, size - total, static_cast<off_t>(position_));
    if (got < 0) {
      if (errno == EINTR) continue;
      result = errno == EIO ? err::kReadFault : FromErrno(errno);
      break;
    }
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
    position_ += static_cast<std::uint64_t>(got);
  }
  if (read != nullptr) *read = total;
  return result;
}

ErrorCode PosixFile::Write(const void* buffer, std::size_t size) {
  // A handle opened for reading refuses writes, as Windows answers them.
  if (!writable_) return err::kAccessDenied;
  const auto* in = static_cast<const unsigned char*>(buffer);
  std::size_t total = 0;
  while (total < size) {
    const ssize_t wrote = pwrite(fd_, in + total, size - total, static_cast<off_t>(position_));
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return FromErrno(errno);
    }
    if (wrote == 0) return err::kDiskFull;
    total += static_cast<std::size_t>(wrote);
    position_ += static_cast<std::uint64_t>(wrote);
  }
  return err::kSuccess;
}

ErrorCode PosixFile::Seek(std::uint64_t position) {
  if (position > kMaxOffset) return err::kNegativeSeek;
  position_ = position;
  return err::kSuccess;
}

ErrorCode PosixFile::Size(std::uint64_t* size) {
  struct stat st;
  if (fstat(fd_, &st) != 0) return FromErrno(errno);
  *size = static_cast<std::uint64_t>(st.st_size);
  return err::kSuccess;
}

ErrorCode PosixFile::Truncate(std::uint64_t size) {
  if (!writable_) return err::kAccessDenied;
  if (size > kMaxOffset) return err::kInvalidParameter;
  while (ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) return FromErrno(errno);
  }
  return err::kSuccess;
}

ErrorCode PosixFile::Flush() {
  if (fsync(fd_) != 0 && errno != EINVAL) return FromErrno(errno);
  return err::kSuccess;
}

}  // namespace quillon::posix
