#pragma once
#include <string>

namespace quillon::posix {

// The user's home folder ($HOME, else the password database); "" when unknown.
std::string Home();
// $XDG_DATA_HOME, else ~/.local/share; "" when neither can be found.
std::string DataHome();
// Creates `native` and any missing parents (mode 0777 before the umask); true when it exists.
bool MakeNativeDirectories(const std::string& native);

}  // namespace quillon::posix
