#pragma once
#include <string>
#include <vector>

namespace quillon {

// The command line a host program starts the installer with.
struct TMParams {
  std::string Path;       // the game folder to install into
  std::string HostName;   // caption of the host's window
  std::string ModelName;  // model replaced by the mod, for the description store
  std::string ModelPath;
  bool Hosted = false;    // "h-" or "hm-" was given: run without showing anything
};

// `arguments` are the program's arguments without its own name. Each argument equal to a key
// takes the next argument as its value (empty when it is the last); the value is still looked
// at as a key itself, as the host programs in the field rely on.
TMParams ParseHostedCommandLine(const std::vector<std::string>& arguments);

}  // namespace quillon
