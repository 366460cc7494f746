#pragma once
#include <functional>
#include <string>

#include "installer/app/lang/lang.h"
#include "installer/platform/file_system.h"
#include "installer/ui/window_system.h"

namespace quillon {

// The classic folder dialog's status line: the folder, cut to its first 52 characters followed
// by "..." when longer.
std::string BrowseStatusLine(const std::string& folder);

// The welcome page's browse button: a folder dialog owned by the main window, starting at the
// current folder. In automatic mode it is the classic dialog whose OK needs a folder that holds
// the game; in manual mode the new-style one. Every selection is shown through
// `on_selection` (the window's caption). Returns the chosen folder (trailing backslash) or ""
// when cancelled.
std::string BrowseForGameFolder(ui::WindowSystem& windows, ui::Form& owner, FileSystem& files,
                                const TmiLangManager& languages, bool auto_install,
                                const std::string& current,
                                const std::function<void(const std::string&)>& on_selection);

}  // namespace quillon
