#include "installer/package/lang_source.h"

#include <gtest/gtest.h>

#include <memory>

namespace quillon {
namespace {

struct PhraseCase {
  int n;
  const char* language;
  const char* expected;
};

TEST(LangSourceTest, PhraseLookup) {
  TWMLangSource source;
  source.SetLangList({"[en]", "1=a", "2=b\\nc", "3=x=y", "4", "[ru]", "1=пример\\n", "[de]"});
  const PhraseCase cases[] = {
      {1, "EN", "a"},
      {2, "EN", "b\nc"},          // backslash + n becomes a line feed
      {3, "EN", "x=y"},           // text after the first "=" only
      {4, "en", "4"},             // no "=": the whole line
      {5, "EN", "[ru]"},          // a short section runs into the next one
      {1, "RU", "пример\n"},      // "RU" finds "[ru]"
      {2, "ru", "[de]"},
      {1, "DE", ""},              // past the end of the list
      {9, "ru", ""},
      {1, "fr", ""},              // no such section
      {0, "en", ""},
      {-1, "ru", ""},
      {1, "e", ""},
  };
  for (const PhraseCase& c : cases) {
    EXPECT_EQ(source.LangPhrase(c.n, c.language), c.expected) << c.language << " " << c.n;
  }
}

TEST(LangSourceTest, PhrasesArePositionalAndTheFirstSectionWins) {
  TWMLangSource source;
  source.SetLangList({"[EN]", "7=first", "1=second", "[EN]", "1=shadowed", "[x\\ny]", "1=z"});
  EXPECT_EQ(source.LangPhrase(1, "EN"), "first");
  EXPECT_EQ(source.LangPhrase(2, "EN"), "second");
  // The backslash sequence is only a line feed in phrases, never in section names.
  EXPECT_EQ(source.LangPhrase(1, "x\\ny"), "z");
  EXPECT_EQ(source.LangPhrase(1, "x\ny"), "");
}

TEST(LangSourceTest, EmptyListHasNoPhrases) {
  const TWMLangSource source;
  EXPECT_TRUE(source.LangList().empty());
  EXPECT_EQ(source.LangPhrase(1, "EN"), "");
}

TEST(LangSourceTest, MakeLangListNumbersEachSection) {
  const std::vector<std::string> lines =
      MakeLangList({{"EN", {"One", "Two = 2", ""}}, {"RU", {"Один"}}, {"FR", {}}});
  EXPECT_EQ(lines, (std::vector<std::string>{"[EN]", "1=One", "2=Two = 2", "3=", "[RU]",
                                             "1=Один", "[FR]"}));
  TWMLangSource source;
  source.SetLangList(lines);
  EXPECT_EQ(source.LangPhrase(2, "en"), "Two = 2");
  EXPECT_EQ(source.LangPhrase(3, "en"), "");
  EXPECT_EQ(source.LangPhrase(1, "ru"), "Один");
}

}  // namespace
}  // namespace quillon
