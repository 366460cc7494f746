#pragma once
#include <string>
#include <string_view>

#include "installer/util/status.h"

namespace quillon {

class TWMActionManager;

// The service folder in a game folder, where the uninstaller and its backups live.
inline constexpr const char* kServiceFolder = "Halvorn\\";

// Where an install into `folder` writes its uninstaller: "Halvorn\Uninstall <installer file>",
// or "Halvorn\Uninstall(<model>)<installer file>" when the mod replaces a model. The model's
// name comes from the package: only one safe file-name component of it reaches the path.
std::string UninstallerPathIn(std::string_view folder, std::string_view replaced_model,
                              std::string_view installer_file_name);

struct UninstallerPlacement {
  std::string path;
  bool made_service_folder = false;  // this call made it: a run that changes nothing removes it
  bool creating = false;             // no uninstaller was there: this run writes one
};

// Readies `m` for a run into `folder`, the same way for every front end: in automatic mode the
// service folder is made when missing, the uninstaller's path is set, and the run writes the
// uninstaller only when none is there yet (a repeated install of the same mod keeps the first
// one and its backups). When the service folder cannot be made, an I/O error with the system's
// code is returned and the manager is still told to write its uninstaller there: its run then
// refuses to start, with its error box, before anything changes.
[[nodiscard]] Status PlaceUninstaller(TWMActionManager& m, std::string_view folder,
                           UninstallerPlacement* placement);

}  // namespace quillon
