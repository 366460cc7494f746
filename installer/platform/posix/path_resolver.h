#pragma once
#include <string>
#include <string_view>

#include "installer/platform/errors.h"

namespace quillon::posix {

struct ResolvedPath {
  ErrorCode error = err::kSuccess;  // set when the text is no valid path here
  std::string native;               // absolute, "/"-separated, no "." or ".." left
  std::string given_leaf;           // the last component as the caller spelled it
};

// Turns a Windows-style path ("game\Models\X.TXD", "/tmp/game\a.exe") into a native one.
// Relative paths start at `current_directory`; "." and ".." are taken lexically, as Windows
// does. Each component is matched against what exists: an exact name first, then one equal
// ignoring case (game folders come from Windows); from the first component that exists in no
// spelling on, the names are kept as given, so new files and folders get the caller's spelling.
// A leading drive ("C:") means nothing here and gives err::kPathNotFound.
ResolvedPath ResolvePath(const std::string& current_directory, std::string_view path);

// The folder part of a native path ("/a/b" -> "/a", "/a" -> "/").
std::string NativeParent(const std::string& native);

}  // namespace quillon::posix
