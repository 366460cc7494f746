#pragma once
#include "installer/platform/file_system.h"

namespace quillon::posix {

// An open descriptor. The position is kept here and every transfer names it (pread/pwrite),
// so Position() needs no system call.
class PosixFile : public File {
 public:
  PosixFile(int fd, bool writable) : fd_(fd), writable_(writable) {}
  ~PosixFile() override;
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  ErrorCode Read(void* buffer, std::size_t size, std::size_t* read) override;
  ErrorCode ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t* read) override;
  bool ConcurrentReads() const override { return true; }  // pread keeps no shared position
  ErrorCode Write(const void* buffer, std::size_t size) override;
  ErrorCode Seek(std::uint64_t position) override;
  std::uint64_t Position() const override { return position_; }
  ErrorCode Size(std::uint64_t* size) override;
  ErrorCode Truncate(std::uint64_t size) override;
  ErrorCode Flush() override;
  // Between two files of this system the kernel copies (copy_file_range); where it cannot (older
  // kernels, some file systems) the bytes go through `buffer`.
  CopyResult CopyTo(File& out, std::size_t size, std::vector<std::uint8_t>& buffer) override;

 private:
  int fd_;
  bool writable_;
  std::uint64_t position_ = 0;
};

}  // namespace quillon::posix
