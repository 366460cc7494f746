#include "installer/platform/posix/posix_shell.h"

#include <cstdio>
#include <cstdlib>

#include "installer/platform/posix/spawn.h"
#include "installer/platform/posix/xdg_dirs.h"

namespace quillon {
namespace {

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

ErrorCode PosixShell::GetKnownFolder(KnownFolder folder, std::string* path) {
  std::string native;
  switch (folder) {
    case KnownFolder::kWindows:
      *path = "/";
      return err::kSuccess;
    case KnownFolder::kDocuments:
      if (const char* docs = std::getenv("XDG_DOCUMENTS_DIR"); docs != nullptr && docs[0] == '/') {
        native = docs;
      } else if (const std::string home = posix::Home(); !home.empty()) {
        native = home + "/Documents";
      }
      break;
    case KnownFolder::kCommonPrograms:
      if (const std::string data = posix::DataHome(); !data.empty()) {
        native = data + "/quillon/start-menu";
      }
      break;
    case KnownFolder::kLocalAppData:
      native = posix::DataHome();
      break;
  }
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  // The documents folder is only named here: the action that writes into it makes it, so that a
  // command that puts nothing there leaves no empty folder behind.
  if (folder == KnownFolder::kDocuments) {
    if (native.empty()) return err::kPathNotFound;
  } else if (!posix::MakeNativeDirectories(native)) {
    return err::kPathNotFound;
  }
  *path = native;
  return err::kSuccess;
}

ErrorCode PosixShell::CreateShellLink(const ShellLink& link) {
  // One field per line: a line break inside a field would forge another field.
  for (const std::string* field :
       {&link.target, &link.arguments, &link.working_directory, &link.icon_path}) {
    if (HasLineBreak(*field)) return err::kInvalidParameter;
  }
  const std::string text = "[Quillon shell link]\ntarget=" + link.target +
                           "\narguments=" + link.arguments +
                           "\nworking_directory=" + link.working_directory +
                           "\nicon_path=" + link.icon_path +
                           "\nicon_index=" + std::to_string(link.icon_index) + "\n";
  std::unique_ptr<File> file;
  if (ErrorCode e = files_->Open(link.link_path, OpenMode::kCreate, &file); e != err::kSuccess) {
    return e;
  }
  return file->Write(text.data(), text.size());
}

ErrorCode PosixShell::OpenUrl(const std::string& url) {
  // A leading "-" would reach xdg-open as an option.
  if (url.empty() || url[0] == '-') return err::kInvalidParameter;
  const std::string opener = posix::FindOnPath("xdg-open");
  if (!opener.empty() && posix::SpawnDetached(opener, {opener, url}) == err::kSuccess) {
    return err::kSuccess;
  }
  std::fprintf(stderr, "Open: %s\n", url.c_str());
  return err::kSuccess;
}

}  // namespace quillon
