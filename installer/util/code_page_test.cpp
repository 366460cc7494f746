#include "installer/util/code_page.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quillon {
namespace {

TEST(CodePageTest, KnownPagesOnly) {
  EXPECT_NE(SingleByteCodePage(1252), nullptr);
  EXPECT_NE(SingleByteCodePage(1251), nullptr);
  EXPECT_EQ(SingleByteCodePage(65001), nullptr);
  EXPECT_EQ(SingleByteCodePage(1251)->Number(), 1251u);
}

TEST(CodePageTest, SampleCharacters) {
  struct Case {
    unsigned page;
    std::string bytes;
    std::string utf8;
  };
  const Case cases[] = {
      {1252, "caf\xE9 \x80 \x9F", "café € Ÿ"},
      {1252, "\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
      {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
      {1251, "\xC0\xFF\xA8\xB8\xB9\x88", "АяЁё№€"},
      {1251, "\x98", "\u0098"},
  };
  for (const Case& c : cases) {
    const CodePage& page = *SingleByteCodePage(c.page);
    EXPECT_EQ(page.ToUtf8(c.bytes), c.utf8) << c.page << " " << c.utf8;
    EXPECT_EQ(page.FromUtf8(c.utf8), c.bytes) << c.page << " " << c.utf8;
  }
}

TEST(CodePageTest, EveryByteRoundTripsAndCharactersAreDistinct) {
  for (unsigned number : {1251u, 1252u}) {
    const CodePage& page = *SingleByteCodePage(number);
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(page.FromUtf8(page.ToUtf8(all)), all) << number;
    std::set<std::string> seen;
    for (char c : all) seen.insert(page.ToUtf8(std::string(1, c)));
    EXPECT_EQ(seen.size(), all.size()) << number;
  }
}

TEST(CodePageTest, MissingCharactersBecomeQuestionMarks) {
  EXPECT_EQ(SingleByteCodePage(1252)->FromUtf8("a\u0416b\U0001F600c"), "a?b?c");
  EXPECT_EQ(SingleByteCodePage(1251)->FromUtf8("\u00E9"), "?");
}

}  // namespace
}  // namespace quillon
