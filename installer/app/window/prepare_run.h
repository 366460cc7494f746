#pragma once
#include <string>

#include "installer/app/window/run_state.h"

namespace quillon {

class TWMActionManager;
class FileSystem;

// Readies the manager for a run started from the window: the service folder (automatic mode),
// where the uninstaller goes, and whether this run writes it (a repeated install of the same
// mod keeps the first uninstaller and its backups). `folder` is the path edit's folder.
// False when the service folder cannot be made.
bool PrepareRun(const WindowRunState& state, const std::string& folder, FileSystem& files,
                TWMActionManager& actions);

// A model name from the package as part of a file name: characters a file name cannot hold
// (path separators among them) become "_", so the name cannot lead out of the service folder.
std::string FileNamePart(const std::string& name);

}  // namespace quillon
