#pragma once
#include "Hooks/plugin_loading.h"

namespace hooks {

// The plug-in search on the real file system, with ANSI paths as the game uses them.
class Win32PluginSystem : public PluginSystem {
 public:
  std::vector<FolderEntry> List(const std::string& pattern) override;
  void Load(const std::string& path) override;
  bool ReadAttributes(const std::string& path, std::uint32_t* error) override;
};

}  // namespace hooks
