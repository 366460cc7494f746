#pragma once
#include <string>

#include "installer/package/action_manager.h"

namespace quillon {

// Checks on the paths and target folder names that N1 and N2 entries carry. A package is
// untrusted: a path must stay inside its target folder, and a folder name must be one the
// manager knows. Each returns "" when the value can be used, else why not, for people.
std::string CheckPackagePath(const std::string& path);
std::string CheckTargetFolder(TWMActionManager& m, const std::string& folder);

// "" when no symbolic link or reparse point on the way from `base` to `relative` below it leads
// outside `base`, and the target itself is none (a write through a link lands elsewhere; a
// deleted link would come back as a file); else why not, for people.
std::string CheckLinks(FileSystem& fs, const std::string& base, const std::string& relative);

// "" when every folder on the way from `base` to `relative` below it is a folder or missing; else
// (a file stands where the path needs a folder) why the path cannot be written, for people.
std::string CheckFoldersOnTheWay(FileSystem& fs, const std::string& base,
                                 const std::string& relative);

// A safe relative path with its separators made single backslashes ("a//b/c" -> "a\b\c").
std::string NormalizeRelative(const std::string& path);

// The folder a target folder name selects: the game folder for "", else the environment
// folder's path; always with a trailing backslash.
std::string TargetBase(TWMActionManager& m, const std::string& folder);

}  // namespace quillon
