#include "installer/app/lang/lang.h"

#include <gtest/gtest.h>

#include "installer/app/lang/flags.h"
#include "installer/app/lang/window_languages.h"
#include "installer/package/action_manager.h"
#include "installer/platform/fake/fake_env.h"

namespace quillon {
namespace {

TEST(WindowLanguagesTest, TextsPerLanguage) {
  struct Case {
    const char* language;
    int number;  // as the window cites it: rLng(number - 1)
    const char* text;
  };
  const Case cases[] = {
      {"RU", 1, "Выберите папку с установленной игрой:"},
      {"RU", 8, "Добавить Halvorn  в Избранное"},
      {"RU", 46,
       "В настоящий момент уже выполняется другой процесс установки. \n"
       "Дождитесь его завершения и повторите попытку."},
      {"RU", 49, "Невозможно создать папку. Укажите корректный путь!"},
      {"EN", 4, "Installing, please wait…"},
      {"EN", 34, "To remove this mod go to the \"Start\" button → \"All Programs\" in Halvorn folder → \""},
      {"EN", 36, " \"Start\" button → \"All Programs\""},
      {"EN", 41, "Full installation (recommended) "},
      {"EN", 46, "Another installation is currently in progress.\nWait for the completion and try again."},
      {"DE", 17,
       " Diese Modifikation ist nicht von Moderatoren der Website Halvorn durchgepruft. Sicherheit "
       "und Leistungsfahigkeit der Modifikationen kann nicht garantiert werden!"},
      {"DE", 25, "Откат предыдущих действий..."},
      {"DE", 47, " Klicken Sie auf die Schaltflache, um die Mod zu entfernen. "},
      {"DE", 49, " Der Ordner erstellen nicht moglich. Geben Sie den richtigen Pfad ein!"},
      {"DE", 50, ""},
  };
  WindowLanguages languages;
  for (const Case& c : cases) {
    ASSERT_TRUE(languages.miLangManager.ChangeLanguage(c.language));
    EXPECT_EQ(languages.miLangManager.rLng(c.number - 1), c.text) << c.language << " " << c.number;
  }
  EXPECT_EQ(languages.LangRUS.LanguageList().size(), 49u);
  EXPECT_EQ(languages.LangENG.LanguageList().size(), 49u);
  EXPECT_EQ(languages.LangDE.LanguageList().size(), 49u);
  EXPECT_EQ(languages.LangFR.LanguageList().size(), 26u);
}

TEST(WindowLanguagesTest, OnlyThreeLanguagesAreOfferedInOrder) {
  WindowLanguages languages;
  const std::vector<const TmiLang*> offered = languages.miLangManager.Languages();
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[0]->LangLabel(), "Русский");
  EXPECT_EQ(offered[1]->LangLabel(), "English");
  EXPECT_EQ(offered[2]->LangLabel(), "Deutsch");
  EXPECT_FALSE(languages.miLangManager.ChangeLanguage("FR"));
  for (const TmiLang* entry : offered) {
    EXPECT_EQ(entry->LangImage().width(), kFlagWidth);
    EXPECT_EQ(entry->LangImage().height(), kFlagHeight);
  }
}

TEST(LangManagerTest, ChangeIgnoresCaseNotifiesAndRefusesUnknownCodes) {
  WindowLanguages languages;
  TmiLangManager& manager = languages.miLangManager;
  std::vector<std::string> raised;
  manager.OnLangChange = [&](const std::string& name) { raised.push_back(name); };
  EXPECT_EQ(manager.Current(), nullptr);
  EXPECT_EQ(manager.rLng(0), "");
  EXPECT_EQ(manager.LangPicture(), nullptr);

  ASSERT_TRUE(manager.ChangeLanguage("de"));
  EXPECT_EQ(manager.DefaultLanguage(), "DE");
  EXPECT_EQ(manager.rLng(11), "Installieren");
  EXPECT_EQ(manager.LangPicture(), &languages.LangDE.LangImage());

  EXPECT_FALSE(manager.ChangeLanguage("XX"));
  EXPECT_EQ(manager.DefaultLanguage(), "DE");
  EXPECT_EQ(manager.rLng(11), "Installieren");
  EXPECT_EQ(raised, std::vector<std::string>{"de"});

  manager.SetDefaultLanguage("En");
  EXPECT_EQ(manager.DefaultLanguage(), "EN");
  EXPECT_EQ(manager.rLng(11), "Install");
  manager.SetDefaultLanguage("FR");
  EXPECT_EQ(manager.DefaultLanguage(), "");
  EXPECT_EQ(manager.rLng(11), "Install");
  EXPECT_EQ(raised, (std::vector<std::string>{"de", "En"}));
  EXPECT_EQ(manager.rLng(-1), "");
  EXPECT_EQ(manager.rLng(49), "");
}

TEST(LangManagerTest, TextIsWhatFollowsTheLastEquals) {
  TmiLangManager manager;
  TmiLang entry("XX", "Test");
  entry.SetLanguageList({"1=a=b", "2 = padded ", "3=line\\none\\", "no equals"});
  entry.SetLangManager(&manager);
  ASSERT_TRUE(manager.ChangeLanguage("xx"));
  EXPECT_EQ(manager.rLng(0), "b");
  EXPECT_EQ(manager.rLng(1), " padded ");
  EXPECT_EQ(manager.rLng(2), "line\none\\");
  EXPECT_EQ(manager.rLng(3), "no equals");
}

TEST(LangManagerTest, EntriesDetachWhenEitherSideGoesAway) {
  auto manager = std::make_unique<TmiLangManager>();
  auto first = std::make_unique<TmiLang>("RU", "Русский");
  TmiLang second("EN", "English");
  first->SetLangManager(manager.get());
  second.SetLangManager(manager.get());
  ASSERT_TRUE(manager->ChangeLanguage("RU"));
  first.reset();
  EXPECT_EQ(manager->Current(), nullptr);
  EXPECT_EQ(manager->Languages().size(), 1u);
  EXPECT_FALSE(manager->ChangeLanguage("RU"));
  manager.reset();
  EXPECT_EQ(second.LangManager(), nullptr);
}

TEST(LangManagerTest, TheLanguageGoesOnToTheActionManager) {
  FakeEnv fake;
  TWMActionManager actions(fake.env());
  WindowLanguages languages;
  ASSERT_TRUE(languages.miLangManager.ChangeLanguage("de"));
  PassLanguageOn(languages.miLangManager, actions);
  EXPECT_EQ(actions.rCurrentLanguage(), "DE");
}

}  // namespace
}  // namespace quillon
