#include "installer/package/manager_phrases.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "installer/package/lang_source.h"

namespace quillon {
namespace {

TWMLangSource ManagerSource() {
  TWMLangSource source;
  source.SetLangList(ManagerLangList());
  return source;
}

// Every phrase the manager asks for is present, on the line that carries its own number, so
// the positional lookup and the visible numbering agree.
TEST(ManagerPhrasesTest, EnglishRussianAndGermanHaveAllTwentyFivePhrases) {
  const std::vector<std::string> lines = ManagerLangList();
  const TWMLangSource source = ManagerSource();
  for (const char* language : {"EN", "RU", "DE"}) {
    const auto header = std::find(lines.begin(), lines.end(), std::string("[").append(language).append("]"));
    ASSERT_NE(header, lines.end()) << language;
    ASSERT_GE(lines.end() - header, 26) << language;
    for (int n = 1; n <= 25; ++n) {
      EXPECT_EQ(header[n].rfind(std::to_string(n) + "=", 0), 0u) << language << " " << n;
      EXPECT_FALSE(source.LangPhrase(n, language).empty()) << language << " " << n;
    }
  }
}

TEST(ManagerPhrasesTest, FrenchStopsAfterPhraseNine) {
  const std::vector<std::string> lines = ManagerLangList();
  ASSERT_EQ(lines.size(), 3u * 26u + 10u);
  EXPECT_EQ(lines[78], "[FR]");
  const TWMLangSource source = ManagerSource();
  for (int n = 7; n <= 25; ++n) EXPECT_EQ(source.LangPhrase(n, "FR"), "") << n;
}

TEST(ManagerPhrasesTest, ExactTexts) {
  const TWMLangSource source = ManagerSource();
  const struct {
    const char* language;
    int n;
    const char* text;
  } cases[] = {
      {"EN", 3, "author`s site:"},
      {"EN", 10, "Follow us in social networks! "},
      {"EN", 11, "https://vk.com/halvorn"},
      {"EN", 15, "Event:  "},
      {"EN", 23, "Extracting:   "},
      {"EN", 24, "my documents"},
      {"RU", 2, "Автор: "},
      {"RU", 9, " Код ошибки -"},
      {"RU", 14, "https://www.youtube.com/@halvorn"},
      {"RU", 23, "Извлечение:  "},
      {"ru", 24, "мои документы"},
      {"DE", 4, "Auf der Site vom Benutzer hinzugefuegt wurde:"},
      {"DE", 9, "Fehlercode-"},
      {"DE", 12, "https://www.facebook.com/halvorn"},
      {"DE", 16, "Rollback von Änderungen..."},
      {"DE", 20, "Die installation ist abgeschlossen."},
      {"DE", 23, "Extrahieren:   "},
      {"FR", 1, "Guide d’installation:"},
      {"FR", 3, "Site de l’auteur:"},
      {"FR", 6, "Installation Error!"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(source.LangPhrase(c.n, c.language), c.text) << c.language << " " << c.n;
  }
  EXPECT_NE(source.LangPhrase(5, "FR").find("Halvorn"), std::string::npos);
}

}  // namespace
}  // namespace quillon
