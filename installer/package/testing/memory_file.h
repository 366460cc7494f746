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
  ErrorCode Write(const void* buffer, std::size_t size) override;
  ErrorCode Seek(std::uint64_t position) override;
  std::uint64_t Position() const override { return position_; }
  ErrorCode Size(std::uint64_t* size) override;
  ErrorCode Truncate(std::uint64_t size) override;
  ErrorCode Flush() override { return err::kSuccess; }

  // Reads return at most this many bytes at once, to exercise callers' read loops.
  void set_read_limit(std::size_t limit) { read_limit_ = limit; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint64_t position_ = 0;
  std::size_t read_limit_ = 0;
};

}  // namespace quillon::testing
