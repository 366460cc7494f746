#include "installer/package/testing/memory_file.h"

#include <algorithm>
#include <cstring>

namespace quillon::testing {

ErrorCode MemoryFile::Read(void* buffer, std::size_t size, std::size_t* read) {
  const ErrorCode e = ReadAt(position_, buffer, size, read);
  position_ += *read;
  return e;
}

ErrorCode MemoryFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t size,
                             std::size_t* read) {
  *read = 0;
  if (offset >= bytes_.size()) return err::kSuccess;
  std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, bytes_.size() - offset));
  if (read_limit_ != 0) n = std::min(n, read_limit_);
  if (n > 0 && offset + n > fail_reads_from_) return fail_read_code_;
  if (n > 0) std::memcpy(buffer, bytes_.data() + offset, n);
  *read = n;
  return err::kSuccess;
}

ErrorCode MemoryFile::Write(const void* buffer, std::size_t size) {
  if (position_ + size > bytes_.size()) bytes_.resize(static_cast<std::size_t>(position_ + size));
  if (size != 0) std::memcpy(bytes_.data() + position_, buffer, size);
  position_ += size;
  return err::kSuccess;
}

ErrorCode MemoryFile::Seek(std::uint64_t position) {
  position_ = position;
  return err::kSuccess;
}

ErrorCode MemoryFile::Size(std::uint64_t* size) {
  *size = bytes_.size();
  return err::kSuccess;
}

ErrorCode MemoryFile::Truncate(std::uint64_t size) {
  bytes_.resize(static_cast<std::size_t>(size));
  return err::kSuccess;
}

}  // namespace quillon::testing
