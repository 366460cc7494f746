/*
 * Implements FileSystem over the wide-character Win32 API. Each method turns its UTF-8 path into
 * UTF-16 with WidePath, so "/" works as a separator, then calls the matching system function and
 * mostly passes on its error code. DeleteTree, List and ResolveLinks do more: a shell delete with
 * checks before and after, a find loop that skips "." and "..", and a final-path lookup on the
 * deepest part of a path that exists.
 */
#pragma once
#include "installer/platform/file_system.h"

namespace quillon {

// Files and folders through the Win32 file API. Failures return GetLastError() unchanged.
class Win32FileSystem : public FileSystem {
 public:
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
};

}  // namespace quillon
