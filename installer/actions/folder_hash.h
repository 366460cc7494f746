#pragma once
#include <string>

namespace quillon {

// The folder hash that names a game folder's registry record and its install lock: MD5 of the
// UTF-16LE bytes of the text (a folder path with its trailing backslash, as the manager holds
// it), as 32 upper-case hexadecimal digits.
std::string FolderHash(const std::string& text);

}  // namespace quillon
