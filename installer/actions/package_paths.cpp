#include "installer/actions/package_paths.h"

#include "installer/package/format.h"
#include "installer/util/path.h"

namespace quillon {

std::string CheckPackagePath(const std::string& path) {
  if (path.empty()) return "the package names a file with an empty path";
  if (path::IsInServiceFolder(path)) {
    return "the package path \"" + path +
           "\" points into the service folder Halvorn\\, which keeps the uninstallers; nothing "
           "was written or deleted";
  }
  if (!path::IsSafeRelative(path)) {
    return "the package path \"" + path +
           "\" is absolute or leaves its target folder; nothing was written or deleted";
  }
  // Reverse records carry the path in a fixed field that must keep its terminating NUL.
  if (path.size() >= format::kPathSize) return "the package path \"" + path + "\" is too long";
  return "";
}

std::string CheckTargetFolder(TWMActionManager& m, const std::string& folder) {
  if (folder.empty()) return "";
  const EnVarEntry entry = m.EnVarPath(folder);
  if (entry.name != folder) {
    return "the package names an unknown target folder \"" + folder + "\"";
  }
  if (entry.path.empty()) return "the folder \"" + folder + "\" is not available on this system";
  return "";
}

std::string CheckLinks(FileSystem& fs, const std::string& base, const std::string& relative) {
  std::string prefix = path::WithoutTrailingSeparator(base);
  const std::vector<std::string> parts = path::Components(relative);
  std::string resolved_base;
  bool base_known = false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    prefix = path::Join(prefix, parts[i]);
    if (!fs.IsLink(prefix)) {
      if (!fs.DirectoryExists(prefix)) return "";  // nothing below a missing folder is a link
      continue;
    }
    if (i + 1 == parts.size()) {
      return "the package path \"" + relative +
             "\" names a symbolic link or junction; nothing was written or deleted";
    }
    if (!base_known) {
      if (fs.ResolveLinks(base, &resolved_base) != err::kSuccess) resolved_base.clear();
      base_known = true;
    }
    std::string resolved;
    if (resolved_base.empty() || fs.ResolveLinks(prefix, &resolved) != err::kSuccess ||
        !path::IsInside(resolved, resolved_base)) {
      return "the package path \"" + relative +
             "\" leads through a symbolic link or junction outside its target folder; nothing "
             "was written or deleted";
    }
  }
  return "";
}

std::string CheckFoldersOnTheWay(FileSystem& fs, const std::string& base,
                                 const std::string& relative) {
  std::string prefix = path::WithoutTrailingSeparator(base);
  std::string walked;
  const std::vector<std::string> parts = path::Components(relative);
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    prefix = path::Join(prefix, parts[i]);
    walked += (walked.empty() ? "" : "\\") + parts[i];
    if (fs.DirectoryExists(prefix)) continue;
    if (!fs.FileExists(prefix)) return "";  // folders from here on are made by the install
    return "the package path \"" + relative + "\" needs a folder \"" + walked +
           "\" where a file of that name stands; the file was left as it is";
  }
  return "";
}

std::string NormalizeRelative(const std::string& path) {
  std::string out;
  for (const std::string& part : path::Components(path)) {
    if (!out.empty()) out += '\\';
    out += part;
  }
  return out;
}

std::string TargetBase(TWMActionManager& m, const std::string& folder) {
  const std::string env_path = folder.empty() ? "" : m.EnVarPath(folder).path;
  return path::WithTrailingSeparator(env_path.empty() ? m.rGamePath() : env_path);
}

}  // namespace quillon
