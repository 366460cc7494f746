#include "Hooks/plugin_loading.h"

namespace hooks {
namespace {

constexpr const char* kPluginPatterns[] = {"*.vt", "*.sp"};

bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

// Loads the matches of each pattern in turn, skipping paths longer than `limit`.
void LoadMatches(PluginSystem& system, const std::string& folder, std::size_t limit) {
  for (const char* pattern : kPluginPatterns) {
    const std::string search = folder + pattern;
    if (search.size() > limit) continue;
    for (const FolderEntry& entry : system.List(search)) {
      const std::string path = folder + entry.name;
      if (path.size() <= limit) system.Load(path);
    }
  }
}

template <class Visit>
void ForEachSubfolder(PluginSystem& system, const std::string& folder, Visit&& visit) {
  const std::string all = folder + "*";
  if (all.size() > kTreePathLimit) return;
  for (const FolderEntry& entry : system.List(all)) {
    if (entry.directory && !IsDotEntry(entry.name)) visit(folder + entry.name);
  }
}

void FindHooksIn(PluginSystem& system, const std::string& folder, std::string& found) {
  const std::string here = folder + "\\";
  const std::string candidate = here + kHooksFileName;
  if (candidate.size() <= kTreePathLimit) {
    // Every match counts, and the fixed name is recorded whatever case the listing has.
    for (std::size_t n = system.List(candidate).size(); n > 0; --n) found = candidate;
  }
  ForEachSubfolder(system, here,
                   [&](const std::string& sub) { FindHooksIn(system, sub, found); });
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool ModloaderPresent(bool attributes_read, std::uint32_t error) {
  if (attributes_read) return true;
  switch (error) {
    case 32:  // sharing violation
    case 36:  // sharing buffer exceeded
    case 68:  // too many names
    case 69:  // too many sessions
      return true;
    default:
      return false;
  }
}

std::string FindLastHooksCopy(PluginSystem& system, const std::string& folder) {
  std::string found;
  FindHooksIn(system, folder, found);
  return found;
}

void LoadTree(PluginSystem& system, const std::string& folder) {
  const std::string here = folder + "\\";
  LoadMatches(system, here, kTreePathLimit);
  ForEachSubfolder(system, here, [&](const std::string& sub) { LoadTree(system, sub); });
}

void LoadFolder(PluginSystem& system, const std::string& folder) {
  LoadMatches(system, folder, kOwnFolderPathLimit);
}

LoadOutcome LoadPlugins(PluginSystem& system, const std::string& game_path,
                        const std::string& own_path) {
  const std::string modloader = FolderOf(game_path) + kModloaderFolder;
  std::uint32_t error = 0;
  const bool read = system.ReadAttributes(modloader, &error);
  if (ModloaderPresent(read, error)) {
    // An unreadable own path must not pass for the empty path of a walk that found nothing.
    if (own_path.empty() || own_path != FindLastHooksCopy(system, modloader)) {
      return LoadOutcome::kRefused;
    }
    LoadTree(system, modloader);
    return LoadOutcome::kLoaded;
  }
  const std::string own_folder = FolderOf(own_path);
  if (!own_folder.empty()) LoadFolder(system, own_folder);
  return LoadOutcome::kLoaded;
}

}  // namespace hooks
