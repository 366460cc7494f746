#pragma once
#include <cstdint>
#include <vector>

#include "installer/platform/file_system.h"

namespace quillon::testing {

// An open file over bytes held in memory, for code that reads or writes one File.
class MemoryFile : public File {
 public:
  explicit MemoryFile(std::vector<std::uint8_t> bytes = {}) : bytes_(std::move(bytes)) {}

  ErrorCode Read(void* buffer, std::size_t size, std::size_t* read) override;
  // Reads nothing but the bytes, so it is safe from several threads while nothing writes.
  ErrorCode ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t* read) override;
  bool ConcurrentReads() const override { return concurrent_reads_; }
  ErrorCode Write(const void* buffer, std::size_t size) override;
  ErrorCode Seek(std::uint64_t position) override;
  std::uint64_t Position() const override { return position_; }
  ErrorCode Size(std::uint64_t* size) override;
  ErrorCode Truncate(std::uint64_t size) override;
  ErrorCode Flush() override { return err::kSuccess; }

  // Reads return at most this many bytes at once, to exercise callers' read loops.
  void set_read_limit(std::size_t limit) { read_limit_ = limit; }
  // Lets callers read from several threads, as a file of the posix system does.
  void set_concurrent_reads(bool on) { concurrent_reads_ = on; }
  // A read that would reach byte `offset` or beyond fails with `code`, reading nothing.
  void FailReadsFrom(std::uint64_t offset, ErrorCode code = err::kReadFault) {
    fail_reads_from_ = offset;
    fail_read_code_ = code;
  }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint64_t position_ = 0;
  std::size_t read_limit_ = 0;
  bool concurrent_reads_ = false;
  std::uint64_t fail_reads_from_ = UINT64_MAX;
  ErrorCode fail_read_code_ = err::kReadFault;
};

}  // namespace quillon::testing
