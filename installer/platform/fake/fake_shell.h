#pragma once
#include <map>
#include <string>
#include <vector>

#include "installer/platform/file_system.h"
#include "installer/platform/shell.h"

namespace quillon {

// Known folders from a table (Windows-like defaults on drive C:), links and opened addresses
// recorded. Given a file system, a link also leaves a small file at its path, so trees show it.
class FakeShell : public Shell {
 public:
  explicit FakeShell(FileSystem* files = nullptr);

  ErrorCode GetKnownFolder(KnownFolder folder, std::string* path) override;
  ErrorCode CreateShellLink(const ShellLink& link) override;
  ErrorCode OpenUrl(const std::string& url) override;

  // "" makes the folder unknown (err::kPathNotFound).
  void SetKnownFolder(KnownFolder folder, const std::string& path) { folders_[folder] = path; }
  void SetDocumentsFolder(const std::string& path) { SetKnownFolder(KnownFolder::kDocuments, path); }
  void FailLinks(ErrorCode code) { link_error_ = code; }

  const std::vector<ShellLink>& links() const { return links_; }
  const std::vector<std::string>& opened_urls() const { return urls_; }

 private:
  FileSystem* files_;
  std::map<KnownFolder, std::string> folders_;
  std::vector<ShellLink> links_;
  std::vector<std::string> urls_;
  ErrorCode link_error_ = err::kSuccess;
};

}  // namespace quillon
