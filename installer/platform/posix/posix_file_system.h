#pragma once
#include <mutex>
#include <string>

#include "installer/platform/file_system.h"
#include "installer/platform/posix/path_resolver.h"

namespace quillon {

// Real files on Linux, addressed with Windows-style paths resolved case-insensitively (see
// posix::ResolvePath). Windows behaviour the engine relies on is kept: the read-only attribute
// (the owner's write bit) refuses writing and deleting even to root, a rename never replaces
// an existing target, and errors come back as Windows codes.
class PosixFileSystem : public FileSystem {
 public:
  // The current folder starts as the process's working folder; it is never changed by chdir.
  PosixFileSystem();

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
  bool IsLink(const std::string& path) override;
  ErrorCode ResolveLinks(const std::string& path, std::string* resolved) override;

  // The native path a Windows-style path stands for, for the other posix services.
  posix::ResolvedPath Resolve(const std::string& path);

 private:
  std::mutex mutex_;
  std::string current_directory_;
};

}  // namespace quillon
