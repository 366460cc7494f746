#include "installer/util/text.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(Text, Utf16RoundTripKeepsEveryPlane) {
  const std::string text = "a\xC3\xA9\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é Ж € 😀
  const std::u16string wide = Utf8ToUtf16(text);
  EXPECT_EQ(wide.size(), 6u);  // the emoji takes a surrogate pair
  EXPECT_EQ(Utf16ToUtf8(wide), text);
  EXPECT_EQ(Utf8ToUtf16("\xFF"), std::u16string(1, u'\xFFFD'));
}

TEST(Text, CaseFoldingCoversCyrillicAndLatin1) {
  EXPECT_EQ(LowerCase("ABC \xD0\x98\xD0\x92\xD0\x90\xD0\x9D \xC3\x84"),
            "abc \xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD \xC3\xA4");
  EXPECT_TRUE(EqualsIgnoreCase("GTA_SA.EXE", "gta_sa.exe"));
  EXPECT_TRUE(EqualsIgnoreCase("\xD0\x81", "\xD1\x91"));  // Ё ё
  EXPECT_FALSE(EqualsIgnoreCase("gta_sa.exe", "gta-sa.exe"));
  EXPECT_EQ(UpperCase("d41d8cd9"), "D41D8CD9");
}

TEST(Text, ReplaceIgnoringCase) {
  EXPECT_EQ(ReplaceAllIgnoreCase("Abc abc", "ABC", "x"), "x x");
  EXPECT_EQ(ReplaceAllIgnoreCase("abc", "", "x"), "abc");
  EXPECT_EQ(ReplaceAll("a%14%b%14%", "%14%", "\""), "a\"b\"");
}

TEST(Text, FixedFieldsAlwaysKeepATerminator) {
  std::uint8_t field[6];
  WriteFixedField(field, sizeof field, "abcdefgh");
  EXPECT_EQ(FixedFieldText(field, sizeof field), "abcde");
  EXPECT_EQ(field[5], 0);
  WriteFixedField(field, sizeof field, "abcd\xD0\x96");  // Ж would be cut in half
  EXPECT_EQ(FixedFieldText(field, sizeof field), "abcd");
  const std::uint8_t unterminated[3] = {'x', 'y', 'z'};
  EXPECT_EQ(FixedFieldText(unterminated, 3), "xyz");
}

TEST(Text, ParseUnsigned) {
  std::uint64_t v = 0;
  EXPECT_TRUE(ParseUnsigned("12", &v));
  EXPECT_EQ(v, 12u);
  for (const char* bad : {"", "-1", "1a", " 1", "99999999999999999999999"}) {
    EXPECT_FALSE(ParseUnsigned(bad, &v)) << bad;
  }
}

}  // namespace
}  // namespace quillon
