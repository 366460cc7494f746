#include "installer/app/window/window_texts_by_state.h"

#include <gtest/gtest.h>

#include "installer/app/lang/window_languages.h"

namespace quillon {
namespace {

TEST(WindowTextsByStateTest, EveryLanguageChangeRewritesTheWelcomePage) {
  WindowLanguages languages;
  WindowRunState state;
  MainWindowTexts shown;
  languages.miLangManager.OnLangChange = [&](const std::string&) {
    shown = ComposeWindowTexts(state, WindowFacts{}, languages.miLangManager);
  };
  struct Case {
    const char* language;
    const char* install, *path_label, *warning_caption, *type0, *remember;
  };
  const Case cases[] = {
      {"RU", "установить", "Выберите папку с установленной игрой:", "ВНИМАНИЕ!", "автоматическая",
       "Запомнить"},
      {"en", "Install", "Select folder with the installed game:", "ATTENTION!", "automatic",
       "Remember"},
      {"DE", "Installieren", "Waehlen Sie den Ordner mit dem installierten Spiel:", "HINWEIS!",
       "Automatisch", "Merken?"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(languages.miLangManager.ChangeLanguage(c.language));
    EXPECT_EQ(shown.install_button, c.install) << c.language;
    EXPECT_EQ(shown.path_label, c.path_label) << c.language;
    EXPECT_EQ(shown.warning_caption, c.warning_caption) << c.language;
    EXPECT_EQ(shown.install_type_captions[0], c.type0) << c.language;
    EXPECT_EQ(shown.remember, c.remember) << c.language;
    EXPECT_EQ(shown.language_button, languages.miLangManager.DefaultLanguage());
    EXPECT_FALSE(shown.title.has_value());
    EXPECT_FALSE(shown.status_color.has_value());
    EXPECT_TRUE(shown.show_warning);
  }
}

TEST(WindowTextsByStateTest, TextsFollowPageAndRole) {
  WindowLanguages languages;
  TmiLangManager& lang = languages.miLangManager;
  ASSERT_TRUE(lang.ChangeLanguage("EN"));
  const auto compose = [&](const WindowRunState& state, WindowFacts facts = {}) {
    return ComposeWindowTexts(state, facts, lang);
  };

  WindowRunState offers;
  offers.Stage = 1;
  offers.OffersShown = true;
  EXPECT_EQ(compose(offers).title, "Installing partners` software");
  EXPECT_EQ(compose(offers).install_button, "Install");

  WindowRunState manual;
  manual.AutoInstall = false;
  EXPECT_EQ(compose(manual).path_label, "Select a folder for the manual installation");
  EXPECT_EQ(compose(manual).install_type_index, 1);

  WindowRunState removing;
  removing.role = WindowRole::kUninstaller;
  removing.Stage = 2;
  removing.Busy = true;
  const MainWindowTexts busy = compose(removing, {true, true});
  EXPECT_EQ(busy.title, "Uninstalling:");
  EXPECT_EQ(busy.status, "Uninstalling, please wait...");
  EXPECT_EQ(busy.path_label, "Click the button to remove the mod.");
  EXPECT_EQ(busy.install_button, "remove");
  EXPECT_FALSE(busy.show_warning);
  removing.Stage = 0;
  EXPECT_EQ(compose(removing).title, "Uninstalling:");
  // The uninstaller's finish page, whether it removed the mod or failed.
  for (bool failed : {false, true}) {
    WindowRunState finished;
    finished.role = WindowRole::kUninstaller;
    finished.Stage = 3;
    finished.Done = true;
    finished.Failed = failed;
    EXPECT_EQ(compose(finished).title, "Uninstalling:") << failed;
  }
  EXPECT_EQ(compose(removing, {false, false}).path_label, "Select folder with the installed game:");

  WindowRunState done;
  done.Stage = 3;
  done.Done = true;
  done.AccountNumber = 2;
  const MainWindowTexts finish = compose(done);
  EXPECT_EQ(finish.install_button, "Finish");
  EXPECT_EQ(finish.status, "Installation successfully completed! Enjoy the game!");
  EXPECT_EQ(finish.info, lang.rLng(33) + "GTA San Andreas(2)\"");
  EXPECT_FALSE(finish.show_links);

  // A failure reads red in both roles, each naming its own run.
  for (WindowRole role : {WindowRole::kInstaller, WindowRole::kUninstaller}) {
    WindowRunState failed = done;
    failed.role = role;
    failed.Failed = true;
    const MainWindowTexts t = compose(failed);
    EXPECT_EQ(t.status, role == WindowRole::kInstaller ? "Installation failed!" : "Uninstalling failed!");
    EXPECT_EQ(t.status_color, kFailedStatusColor);
    EXPECT_TRUE(t.show_links);
    EXPECT_EQ(t.forum_link, "Forum");
    EXPECT_EQ(t.feedback_link, "Feedback");
    EXPECT_EQ(t.info, lang.rLng(30));
  }
  EXPECT_EQ(kFailedStatusColor, ui::Rgb(0xFF, 0x51, 0x51));
}

}  // namespace
}  // namespace quillon
