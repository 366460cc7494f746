#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "installer/platform/errors.h"

namespace quillon {

// Windows file attribute bits; the posix implementation reports the ones it can express.
namespace attr {
constexpr std::uint32_t kReadOnly = 0x01;
constexpr std::uint32_t kHidden = 0x02;
constexpr std::uint32_t kSystem = 0x04;
constexpr std::uint32_t kDirectory = 0x10;
constexpr std::uint32_t kArchive = 0x20;
constexpr std::uint32_t kNormal = 0x80;
}  // namespace attr

class File;

// What a copy between two open files did: how many bytes arrived, and which side failed.
struct CopyResult {
  std::size_t copied = 0;
  ErrorCode read = 0;   // reading the source failed
  ErrorCode write = 0;  // writing the target failed
  bool ok() const { return read == 0 && write == 0; }
};

// An open file. Reads and writes move the position; a short read means end of file.
class File {
 public:
  virtual ~File() = default;
  // Reads up to `size` bytes; *read receives how many arrived (0 at end of file).
  virtual ErrorCode Read(void* buffer, std::size_t size, std::size_t* read) = 0;
  // Writes all `size` bytes or fails (disk full: err::kDiskFull).
  virtual ErrorCode Write(const void* buffer, std::size_t size) = 0;
  virtual ErrorCode Seek(std::uint64_t position) = 0;
  virtual std::uint64_t Position() const = 0;
  virtual ErrorCode Size(std::uint64_t* size) = 0;
  // Cuts or extends the file to `size` bytes (extension reads back as zeros).
  virtual ErrorCode Truncate(std::uint64_t size) = 0;
  virtual ErrorCode Flush() = 0;
  // Copies up to `size` bytes from this file's position to `out`'s position, moving both;
  // fewer arrive only at the end of this file. Reads and writes through `buffer`, grown on
  // first use (up to a mebibyte); where the system copies between the two files itself (when
  // that is the faster way) the buffer is not used and never allocated.
  virtual CopyResult CopyTo(File& out, std::size_t size, std::vector<std::uint8_t>& buffer);
  // Reads up to `size` bytes at `offset` and leaves the position where it was; *read as Read's.
  virtual ErrorCode ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t* read);
  // Whether other threads may call ReadAt while one thread uses the file as usual.
  virtual bool ConcurrentReads() const { return false; }
};

enum class OpenMode {
  kRead,           // existing file, read only, others may read and write (share deny-none)
  kReadDenyWrite,  // existing file, read only, others may read but not write while it is open
  kReadWrite,      // existing file, read and write
  kCreate,         // create or truncate, write (and read) access
  // Create, or open an existing file without cutting it: the writer writes the new bytes over
  // the old and cuts the file to their length with Truncate. The old file's blocks are reused
  // instead of freed and allocated again.
  kOverwrite,
};

inline bool OpensForWriting(OpenMode mode) {
  return mode == OpenMode::kReadWrite || mode == OpenMode::kCreate || mode == OpenMode::kOverwrite;
}

struct DirEntry {
  std::string name;  // the entry's own name, as stored
  bool is_directory = false;
  std::uint64_t size = 0;
  std::uint32_t attributes = 0;
};

// Files and folders. Paths are UTF-8 and may use "\" or "/" as separators; a relative path is
// resolved against CurrentDirectory(). Implementations never throw; failures return a code.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual ErrorCode Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) = 0;

  virtual bool FileExists(const std::string& path) = 0;       // a file, not a folder
  virtual bool DirectoryExists(const std::string& path) = 0;  // a folder, not a file

  // Creates one folder level; err::kAlreadyExists when it is there already.
  virtual ErrorCode CreateDirectory(const std::string& path) = 0;
  virtual ErrorCode DeleteFile(const std::string& path) = 0;
  // Removes an empty folder.
  virtual ErrorCode RemoveDirectory(const std::string& path) = 0;
  // Removes a folder with everything below it, without asking (the shell's silent delete).
  virtual ErrorCode DeleteTree(const std::string& path) = 0;
  virtual ErrorCode Rename(const std::string& from, const std::string& to) = 0;

  virtual ErrorCode GetAttributes(const std::string& path, std::uint32_t* attributes) = 0;
  virtual ErrorCode SetAttributes(const std::string& path, std::uint32_t attributes) = 0;

  // Lists a folder's entries without "." and "..", in the order the system gives them.
  virtual ErrorCode List(const std::string& path, std::vector<DirEntry>* entries) = 0;

  // True when the entry itself is a symbolic link, junction or other reparse point, whether or
  // not it leads anywhere. Systems without links have none.
  virtual bool IsLink(const std::string& path) {
    (void)path;
    return false;
  }
  // The path with every link on the way resolved, as the system would reach it; parts that do
  // not exist yet are appended as given. The form is the system's own, for comparing two
  // resolved paths.
  virtual ErrorCode ResolveLinks(const std::string& path, std::string* resolved) {
    *resolved = path;
    return err::kSuccess;
  }

  // The process-wide working folder (with no trailing separator unless it is a root).
  virtual std::string CurrentDirectory() = 0;
  virtual ErrorCode SetCurrentDirectory(const std::string& path) = 0;
};

}  // namespace quillon
