#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "installer/platform/file_system.h"

namespace quillon::testing {

// An open file over a byte vector that the caller (or a MemoryFileSystem) keeps.
class MemoryFile : public File {
 public:
  explicit MemoryFile(std::shared_ptr<std::vector<std::uint8_t>> bytes) : bytes_(std::move(bytes)) {}
  explicit MemoryFile(std::vector<std::uint8_t> bytes)
      : bytes_(std::make_shared<std::vector<std::uint8_t>>(std::move(bytes))) {}

  ErrorCode Read(void* buffer, std::size_t size, std::size_t* read) override;
  ErrorCode Write(const void* buffer, std::size_t size) override;
  ErrorCode Seek(std::uint64_t position) override;
  std::uint64_t Position() const override { return position_; }
  ErrorCode Size(std::uint64_t* size) override;
  ErrorCode Truncate(std::uint64_t size) override;
  ErrorCode Flush() override { return err::kSuccess; }

  // Reads return at most this many bytes at once, to exercise callers' read loops.
  void set_read_limit(std::size_t limit) { read_limit_ = limit; }
  std::vector<std::uint8_t>& bytes() { return *bytes_; }
  // Shared count of bytes writes may still add; writes beyond it fail with err::kDiskFull.
  void set_write_budget(std::shared_ptr<std::int64_t> budget) { budget_ = std::move(budget); }

 private:
  std::shared_ptr<std::vector<std::uint8_t>> bytes_;
  std::shared_ptr<std::int64_t> budget_;
  std::uint64_t position_ = 0;
  std::size_t read_limit_ = 0;
};

// Files only, by exact path; folders are implied. Enough for code that reads and writes files.
// Like Windows, a rename does not replace an existing file.
class MemoryFileSystem : public FileSystem {
 public:
  void Put(const std::string& path, std::vector<std::uint8_t> bytes);
  void Put(const std::string& path, const std::string& text);
  // The file's bytes, or nullptr when there is none.
  const std::vector<std::uint8_t>* Get(const std::string& path) const;
  std::vector<std::string> Paths() const;
  // Writes fail with err::kDiskFull once this many bytes have been written in total.
  void set_write_budget(std::uint64_t bytes) { budget_ = std::make_shared<std::int64_t>(bytes); }

  ErrorCode Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override;
  bool FileExists(const std::string& path) override { return files_.count(path) != 0; }
  bool DirectoryExists(const std::string&) override { return false; }
  ErrorCode CreateDirectory(const std::string&) override { return err::kNotSupported; }
  ErrorCode DeleteFile(const std::string& path) override;
  ErrorCode RemoveDirectory(const std::string&) override { return err::kNotSupported; }
  ErrorCode DeleteTree(const std::string&) override { return err::kNotSupported; }
  ErrorCode Rename(const std::string& from, const std::string& to) override;
  ErrorCode GetAttributes(const std::string& path, std::uint32_t* attributes) override;
  ErrorCode SetAttributes(const std::string&, std::uint32_t) override { return err::kNotSupported; }
  ErrorCode List(const std::string&, std::vector<DirEntry>*) override { return err::kNotSupported; }
  std::string CurrentDirectory() override { return "/"; }
  ErrorCode SetCurrentDirectory(const std::string&) override { return err::kNotSupported; }

 private:
  std::map<std::string, std::shared_ptr<std::vector<std::uint8_t>>> files_;
  std::shared_ptr<std::int64_t> budget_;
};

}  // namespace quillon::testing
