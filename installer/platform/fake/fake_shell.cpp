#include "installer/platform/fake/fake_shell.h"

#include <memory>

namespace quillon {

FakeShell::FakeShell(FileSystem* files) : files_(files) {
  folders_[KnownFolder::kDocuments] = "C:\\Users\\Player\\Documents";
  folders_[KnownFolder::kCommonPrograms] =
      "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";
  folders_[KnownFolder::kWindows] = "C:\\Windows";
  folders_[KnownFolder::kLocalAppData] = "C:\\Users\\Player\\AppData\\Local";
}

ErrorCode FakeShell::GetKnownFolder(KnownFolder folder, std::string* path) {
  const std::string& known = folders_[folder];
  if (known.empty()) return err::kPathNotFound;
  *path = known;
  return err::kSuccess;
}

ErrorCode FakeShell::CreateShellLink(const ShellLink& link) {
  if (link_error_ != err::kSuccess) return link_error_;
  if (files_ != nullptr) {
    std::unique_ptr<File> file;
    if (ErrorCode e = files_->Open(link.link_path, OpenMode::kCreate, &file); e != err::kSuccess) {
      return e;
    }
    const std::string text = "link to " + link.target + "\n";
    if (ErrorCode e = file->Write(text.data(), text.size()); e != err::kSuccess) return e;
  }
  links_.push_back(link);
  return err::kSuccess;
}

ErrorCode FakeShell::OpenUrl(const std::string& url) {
  urls_.push_back(url);
  return err::kSuccess;
}

}  // namespace quillon
