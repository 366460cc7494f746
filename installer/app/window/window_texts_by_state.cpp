#include "installer/app/window/window_texts_by_state.h"

#include "installer/app/window/run_texts.h"
#include "installer/util/text.h"

namespace quillon {

MainWindowTexts ComposeWindowTexts(const WindowRunState& state, const WindowFacts& facts,
                                   const TmiLangManager& languages) {
  const auto text = [&](int number) { return languages.rLng(number - 1); };
  const bool installer = state.role == WindowRole::kInstaller;
  MainWindowTexts t;
  t.toolbar = text(6);
  t.more_info = text(7);
  t.favourites = text(8);
  t.desktop_shortcut = text(9);
  t.full_install = text(41);
  t.custom_install = text(42);
  t.path_label = text(state.AutoInstall ? 1 : 27);

  if (state.Busy) {
    t.title = text(installer ? 35 : 38);
    t.status = text(installer ? 4 : 39);
  } else if (state.Failed) {
    // The window's role is the program's (a rollback runs the manager as an uninstaller, but the
    // window keeps its own): an uninstaller that failed must not say the installation did.
    t.status = text(installer ? 11 : 21);
    t.status_color = kFailedStatusColor;
  } else {
    t.status = text(installer ? 10 : 20);
  }
  if (state.Stage == 1) t.title = text(40);
  // The uninstaller's run and finish pages say what it does, not "Installing:".
  if (state.Stage > 1) t.title = text(installer ? 35 : 38);

  t.info = FinishInfoText(state, languages);
  if (state.Failed) {
    t.show_links = true;
    t.forum_link = text(32);
    t.feedback_link = text(33);
  }

  t.install_button = text(InstallButtonTextNumber(state));
  if (!state.Done && !installer) t.path_label = text(facts.path_holds_game ? 47 : 1);

  t.exit_button = text(13);
  t.browse_button = text(14);
  t.remember = text(15);
  t.install_type_caption = text(16);
  t.install_type_captions[0] = text(3);
  t.install_type_captions[1] = text(2);
  t.install_type_index = state.AutoInstall ? 0 : 1;
  t.language_button = languages.DefaultLanguage();
  t.language_hint = text(18);

  t.show_warning = !facts.moderated;
  if (t.show_warning) {
    t.warning = text(17);
    t.warning_caption = UpperCase(text(26));
  }
  return t;
}

}  // namespace quillon
