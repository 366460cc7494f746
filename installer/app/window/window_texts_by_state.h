#pragma once
#include <optional>
#include <string>

#include "installer/app/lang/lang.h"
#include "installer/app/window/run_state.h"
#include "installer/ui/color.h"

namespace quillon {

// The status line's colour after a failed run (the form designer's value).
constexpr ui::Color kFailedStatusColor = ui::FromDesignerColor(5329407);

// Every text of the main window for the current language, page and role, as a language change
// (or the window re-applying the language) sets them. Fields left empty keep what the control
// shows: the title on the welcome page is the mod's name.
struct MainWindowTexts {
  // Offer and legacy controls (the legacy ones stay hidden).
  std::string toolbar, more_info, favourites, desktop_shortcut, full_install, custom_install;
  std::string path_label;
  std::optional<std::string> title;
  std::string status;
  std::optional<ui::Color> status_color;  // set only after a failed run
  std::string info;
  bool show_links = false;  // forum and feedback, after a failed run
  std::string forum_link, feedback_link;
  std::string install_button, exit_button, browse_button, remember, install_type_caption;
  std::string install_type_captions[2];
  int install_type_index = 0;
  std::string language_button, language_hint;
  bool show_warning = false;
  std::string warning, warning_caption;
};

struct WindowFacts {
  bool path_holds_game = false;  // the path edit's folder holds the game (uninstaller role)
  bool moderated = false;        // the package was checked by the site's moderators
};

MainWindowTexts ComposeWindowTexts(const WindowRunState& state, const WindowFacts& facts,
                                   const TmiLangManager& languages);

}  // namespace quillon
