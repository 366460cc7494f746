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
