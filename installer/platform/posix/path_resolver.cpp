#include "installer/platform/posix/path_resolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <vector>

#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon::posix {
namespace {

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         std::isalpha(static_cast<unsigned char>(path[0])) != 0;
}

// The entry of `folder` whose name equals `name` ignoring case; "" when there is none.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return "";
  std::string found;
  while (dirent* entry = readdir(dir)) {
    if (EqualsIgnoreCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

ResolvedPath ResolvePath(const std::string& current_directory, std::string_view path) {
  ResolvedPath out;
  if (path.empty() || HasDrive(path)) {
    out.error = err::kPathNotFound;
    return out;
  }
  if (path.find('\0') != std::string_view::npos) {
    out.error = err::kInvalidName;
    return out;
  }
  std::vector<std::string> parts;
  if (!path::IsSeparator(path.front())) parts = path::Components(current_directory);
  const std::vector<std::string> given = path::Components(path);
  for (const std::string& part : given) {
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  if (!given.empty()) out.given_leaf = given.back();

  std::string exact;
  for (const std::string& part : parts) exact += "/" + part;
  struct stat st;
  // Most paths exist as spelled, or all but their last part does (a file about to be made):
  // one or two lookups instead of one per folder on the way.
  if (exact.empty() || lstat(exact.c_str(), &st) == 0) {
    out.native = exact.empty() ? "/" : exact;
    return out;
  }
  const std::string parent = NativeParent(exact);
  if (lstat(parent.c_str(), &st) == 0) {
    const std::string other = FindIgnoringCase(parent, parts.back());
    out.native = (parent == "/" ? "" : parent) + "/" + (other.empty() ? parts.back() : other);
    return out;
  }

  std::string native;
  bool matching = true;
  for (const std::string& part : parts) {
    const std::string folder = native.empty() ? "/" : native;
    std::string name = part;
    if (matching) {
      const std::string spelled = native + "/" + part;
      if (lstat(spelled.c_str(), &st) != 0) {
        std::string other = FindIgnoringCase(folder, part);
        if (other.empty()) {
          matching = false;
        } else {
          name = std::move(other);
        }
      }
    }
    native += "/" + name;
  }
  out.native = native.empty() ? "/" : native;
  return out;
}

std::string NativeParent(const std::string& native) {
  const std::size_t slash = native.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return native.substr(0, slash);
}

}  // namespace quillon::posix
