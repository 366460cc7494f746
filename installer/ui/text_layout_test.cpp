/*
 * Checks WrapText, character counting and EndEllipsis against FixedText, where every character has
 * the same advance, so each expected width is simply the character count times the advance.
 */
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
  // "one two three" measures 130: at width 100 "three" moves to a new line, while at 130 the whole
  // fits, since a line may equal the width.
  for (const Case& c : cases) EXPECT_EQ(WrapText(text, font, c.input, c.width), c.lines) << c.input;
}

TEST(TextLayout, CountsCharactersNotBytes) {
  // ñ takes 2 bytes, € 3 and the emoji 4, yet each counts as one character.
  EXPECT_EQ(CharacterCount("añ€😀"), 4u);
  EXPECT_EQ(FirstCharacters("añ€😀", 2), "añ");
  EXPECT_EQ(CharacterCount("\xff\xfe"), 2u);  // stray bytes count one each
  // Asking for more characters than there are returns the whole text.
  EXPECT_EQ(FirstCharacters("ab", 5), "ab");
}

TEST(TextLayout, EndEllipsisCutsWholeCharactersDownToWhatIsKept) {
  testing::FixedText text(10, 14);
  Font font;
  const struct {
    std::string input;
    int width;
    std::size_t keep;
    std::string shown;
    bool shortened;
  } cases[] = {
      {"abcdef", 60, 0, "abcdef", false},
      {"abcdef", 50, 0, "ab...", true},
      {"abcdef", 10, 0, "...", true},
      {"abcdef", 10, 4, "abcd...", true},
      {"приветы", 50, 0, "пр...", true},
      {"", 0, 0, "", false},
  };
  // `shortened` starts opposite to the expected value, so each case proves the function writes it.
  // With keep 4, "abcd..." comes back although its 70 pixels exceed the width of 10.
  for (const auto& c : cases) {
    bool shortened = !c.shortened;
    EXPECT_EQ(EndEllipsis(text, font, c.input, c.width, c.keep, &shortened), c.shown) << c.input;
    EXPECT_EQ(shortened, c.shortened) << c.input;
  }
}

}  // namespace
}  // namespace quillon::ui
