#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hooks {

struct FolderEntry {
  std::string name;
  bool directory;
};

// What the plug-in search needs from the system. Paths use backslashes.
class PluginSystem {
 public:
  virtual ~PluginSystem() = default;
  // Entries matching `pattern` (a folder, a backslash and a name with wildcards), in the order
  // the system lists them. Nothing when the folder is missing or nothing matches.
  virtual std::vector<FolderEntry> List(const std::string& pattern) = 0;
  // Loads one library. A library that fails to load is skipped: there is nothing to report to.
  virtual void Load(const std::string& path) = 0;
  // False, with the system's error code, when the attributes cannot be read.
  virtual bool ReadAttributes(const std::string& path, std::uint32_t* error) = 0;
};

// Longest path (without its terminating zero) that fits the buffers the search builds paths in.
inline constexpr std::size_t kTreePathLimit = 511;
inline constexpr std::size_t kOwnFolderPathLimit = 999;

inline constexpr char kHooksFileName[] = "Hooks.asi";
inline constexpr char kModloaderFolder[] = "modloader";

// The path cut after its last backslash (the backslash kept); empty when it has none.
std::string FolderOf(const std::string& path);

// A folder counts as present when its attributes can be read, and also when reading them fails
// with one of the sharing or network errors that say something is there.
bool ModloaderPresent(bool attributes_read, std::uint32_t error);

// The path of the last "Hooks.asi" in a depth-first walk of `folder` that looks at a folder's
// own files before its subfolders; empty when there is none.
std::string FindLastHooksCopy(PluginSystem& system, const std::string& folder);

// Loads every "*.vt", then every "*.sp" of `folder`, then does the same in each subfolder.
void LoadTree(PluginSystem& system, const std::string& folder);

// Loads every "*.vt", then every "*.sp" directly in `folder` (which ends with a backslash).
void LoadFolder(PluginSystem& system, const std::string& folder);

enum class LoadOutcome { kLoaded, kRefused };

// Loads the plug-ins for Hooks at `own_path` in the game whose executable is at `game_path`.
// While the game has a modloader folder, only the copy of Hooks that the walk finds last may run;
// any other copy is refused and loads nothing.
LoadOutcome LoadPlugins(PluginSystem& system, const std::string& game_path,
                        const std::string& own_path);

}  // namespace hooks
