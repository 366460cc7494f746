#include "installer/ui/text_layout.h"

#include <gtest/gtest.h>

#include "installer/ui/testing/fixed_text.h"

namespace quillon::ui {
namespace {

using Lines = std::vector<std::string>;

TEST(TextLayout, WrapsAtWordsLineBreaksAndInsideLongWords) {
  testing::FixedText text(10, 14);  // 10 pixels a character
  Font font;
  struct Case {
    std::string input;
    int width;
    Lines lines;
  } cases[] = {
      {"", 100, {""}},
      {"one two three", 100, {"one two", "three"}},
      {"one two three", 130, {"one two three"}},
      {"one\r\ntwo\nthree\rfour", 1000, {"one", "two", "three", "four"}},
      {"a\n\nb", 100, {"a", "", "b"}},
      {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
      {"abc", 1, {"a", "b", "c"}},  // never less than one character a line
      {"one   two", 50, {"one", "two"}},
      {"привет мир", 60, {"привет", "мир"}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapText(text, font, c.input, c.width), c.lines) << c.input;
}

TEST(TextLayout, CountsCharactersNotBytes) {
  EXPECT_EQ(CharacterCount("añ€😀"), 4u);
  EXPECT_EQ(FirstCharacters("añ€😀", 2), "añ");
  EXPECT_EQ(CharacterCount("\xff\xfe"), 2u);  // stray bytes count one each
  EXPECT_EQ(FirstCharacters("ab", 5), "ab");
}

}  // namespace
}  // namespace quillon::ui
