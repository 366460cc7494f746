#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "installer/platform/file_system.h"

namespace quillon {

// A whole tree as plain data, for comparing file systems in tests. Paths are lower-cased and
// use "\"; they are relative to the folder the snapshot was taken of.
struct TreeSnapshot {
  std::map<std::string, std::string> files;  // path -> bytes
  std::set<std::string> folders;
  bool operator==(const TreeSnapshot&) const = default;
};
void PrintTo(const TreeSnapshot& snapshot, std::ostream* out);

// Files and folders in memory, behaving as Windows does where the engine can tell: drives
// ("C:" exists from the start), names compared ignoring case with their spelling kept, the
// read-only attribute refusing writes and deletes (err::kAccessDenied), names with characters
// Windows refuses (err::kInvalidName), listing in creation order.
//
// Thread-safe: a file may be written on one thread while others use the file system.
// Faults for tests: the Nth write or open fails, a capacity turns growth beyond it into
// err::kDiskFull (the failing call writes nothing), and locked paths refuse opening, deleting,
// renaming and making a folder as if another process held them. Open files must not outlive
// the file system.
class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();
  ~MemoryFileSystem() override;

  ErrorCode Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override;
  bool FileExists(const std::string& path) override;
  bool DirectoryExists(const std::string& path) override;
  ErrorCode CreateDirectory(const std::string& path) override;
  ErrorCode DeleteFile(const std::string& path) override;
  ErrorCode RemoveDirectory(const std::string& path) override;
  ErrorCode DeleteTree(const std::string& path) override;
  ErrorCode Rename(const std::string& from, const std::string& to) override;
  ErrorCode GetAttributes(const std::string& path, std::uint32_t* attributes) override;
  ErrorCode SetAttributes(const std::string& path, std::uint32_t attributes) override;
  ErrorCode List(const std::string& path, std::vector<DirEntry>* entries) override;
  std::string CurrentDirectory() override;
  ErrorCode SetCurrentDirectory(const std::string& path) override;

  // Set-up and inspection; none of these count as calls or meet injected faults.
  void AddDrive(char letter);
  ErrorCode MakeDirectories(const std::string& path);
  // Creates or replaces the file, making its folders as needed.
  ErrorCode WriteWholeFile(const std::string& path, std::string_view bytes);
  std::optional<std::string> ReadWholeFile(const std::string& path);
  // The tree below `folder` (the whole file system for ""), empty when it is no folder.
  TreeSnapshot Snapshot(const std::string& folder = "");
  // Bytes held by all files.
  std::uint64_t UsedBytes() const;

  // Counts of File::Write (over all files) and Open calls since construction or the last reset.
  std::uint64_t write_calls() const { return write_calls_; }
  std::uint64_t open_calls() const { return open_calls_; }
  void ResetCounters() { write_calls_ = open_calls_ = 0; }
  // The write (or open) call numbered `n` (1-based, as the counters count) fails with `code`
  // and changes nothing; later calls work again. n == 0 cancels.
  void FailWriteAt(std::uint64_t n, ErrorCode code = err::kWriteFault) {
    fail_write_at_ = n;
    fail_write_code_ = code;
  }
  void FailOpenAt(std::uint64_t n, ErrorCode code = err::kAccessDenied) {
    fail_open_at_ = n;
    fail_open_code_ = code;
  }
  // Lets files be read by other threads while their owner uses them (File::ConcurrentReads),
  // as the posix system's files allow; off by default, so that every run is in step.
  void set_concurrent_reads(bool on) { concurrent_reads_ = on; }
  // Total bytes all files may hold; nullopt for no limit.
  void SetCapacity(std::optional<std::uint64_t> bytes) { capacity_ = bytes; }
  // Opening, deleting or renaming `path`, or making a folder there, fails with `code`
  // (err::kSharingViolation, err::kLockViolation, err::kAccessDenied) until it is unlocked. The
  // file need not exist yet.
  void Lock(const std::string& path, ErrorCode code = err::kSharingViolation);
  void Unlock(const std::string& path);

 private:
  struct Node;
  struct Location;
  class MemoryFile;

  ErrorCode Locate(const std::string& path, Location* where) const;
  ErrorCode LockOf(const Location& where) const;
  ErrorCode LockBelow(const Node& node, const std::string& key) const;
  ErrorCode CountedWrite(Node* node, std::uint64_t position, const void* buffer,
                         std::size_t size);
  ErrorCode Grow(const Node& node, std::uint64_t new_size) const;
  Node* Create(Node* parent, const std::string& name, bool directory);
  std::shared_ptr<Node> Remove(Node* node);
  static std::vector<std::string> PartsOf(const Node* node);

  std::vector<std::shared_ptr<Node>> drives_;
  std::vector<std::string> current_;  // drive first, then the folders
  std::map<std::string, ErrorCode> locks_;
  std::uint64_t write_calls_ = 0;
  std::uint64_t open_calls_ = 0;
  std::uint64_t fail_write_at_ = 0;
  ErrorCode fail_write_code_ = err::kWriteFault;
  std::uint64_t fail_open_at_ = 0;
  ErrorCode fail_open_code_ = err::kAccessDenied;
  std::optional<std::uint64_t> capacity_;
  bool concurrent_reads_ = false;
  mutable std::recursive_mutex mutex_;
};

}  // namespace quillon
