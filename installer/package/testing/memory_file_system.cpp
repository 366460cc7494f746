#include "installer/package/testing/memory_file_system.h"

#include <algorithm>
#include <cstring>

namespace quillon::testing {

ErrorCode MemoryFile::Read(void* buffer, std::size_t size, std::size_t* read) {
  *read = 0;
  if (position_ >= bytes_->size()) return err::kSuccess;
  std::size_t n = std::min<std::uint64_t>(size, bytes_->size() - position_);
  if (read_limit_ != 0) n = std::min(n, read_limit_);
  std::memcpy(buffer, bytes_->data() + position_, n);
  position_ += n;
  *read = n;
  return err::kSuccess;
}

ErrorCode MemoryFile::Write(const void* buffer, std::size_t size) {
  if (budget_) {
    if (*budget_ < static_cast<std::int64_t>(size)) return err::kDiskFull;
    *budget_ -= static_cast<std::int64_t>(size);
  }
  if (position_ + size > bytes_->size()) bytes_->resize(position_ + size);
  if (size != 0) std::memcpy(bytes_->data() + position_, buffer, size);
  position_ += size;
  return err::kSuccess;
}

ErrorCode MemoryFile::Seek(std::uint64_t position) {
  position_ = position;
  return err::kSuccess;
}

ErrorCode MemoryFile::Size(std::uint64_t* size) {
  *size = bytes_->size();
  return err::kSuccess;
}

ErrorCode MemoryFile::Truncate(std::uint64_t size) {
  bytes_->resize(size);
  return err::kSuccess;
}

void MemoryFileSystem::Put(const std::string& path, std::vector<std::uint8_t> bytes) {
  files_[path] = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
}

void MemoryFileSystem::Put(const std::string& path, const std::string& text) {
  Put(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

const std::vector<std::uint8_t>* MemoryFileSystem::Get(const std::string& path) const {
  auto it = files_.find(path);
  return it == files_.end() ? nullptr : it->second.get();
}

std::vector<std::string> MemoryFileSystem::Paths() const {
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : files_) paths.push_back(path);
  return paths;
}

ErrorCode MemoryFileSystem::Open(const std::string& path, OpenMode mode,
                                 std::unique_ptr<File>* file) {
  auto it = files_.find(path);
  if (mode == OpenMode::kCreate) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    files_[path] = bytes;
    auto f = std::make_unique<MemoryFile>(bytes);
    f->set_write_budget(budget_);
    *file = std::move(f);
    return err::kSuccess;
  }
  if (it == files_.end()) return err::kFileNotFound;
  auto f = std::make_unique<MemoryFile>(it->second);
  if (mode == OpenMode::kReadWrite) f->set_write_budget(budget_);
  *file = std::move(f);
  return err::kSuccess;
}

ErrorCode MemoryFileSystem::DeleteFile(const std::string& path) {
  return files_.erase(path) != 0 ? err::kSuccess : err::kFileNotFound;
}

ErrorCode MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  auto it = files_.find(from);
  if (it == files_.end()) return err::kFileNotFound;
  if (files_.count(to) != 0) return err::kAlreadyExists;  // as Windows' MoveFile
  auto bytes = it->second;
  files_.erase(it);
  files_[to] = std::move(bytes);
  return err::kSuccess;
}

ErrorCode MemoryFileSystem::GetAttributes(const std::string& path, std::uint32_t* attributes) {
  if (!FileExists(path)) return err::kFileNotFound;
  *attributes = attr::kArchive;
  return err::kSuccess;
}

}  // namespace quillon::testing
