/*
 * Checks UploaderLink against fixed cases: multibyte UTF-8 and a space are encoded per byte, the
 * kept punctuation stays as it is, URL delimiters and % are encoded, and an empty name gives an
 * empty segment.
 */
#include "installer/app/pages/uploader_link.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(UploaderLink, NamesArePercentEncodedByteByByte) {
  struct Case {
    const char* language;
    const char* name;
    const char* link;
  } cases[] = {
      {"RU", "Иван Ё", "https://site/ru/user/%D0%98%D0%B2%D0%B0%D0%BD%20%D0%81/"},
      {"EN", "a-Z_0.9~(x)", "https://site/en/user/a-Z_0.9~(x)/"},
      {"DE", "a/b?c&d=e#f%", "https://site/de/user/a%2Fb%3Fc%26d%3De%23f%25/"},
      {"EN", "", "https://site/en/user//"},
  };
  for (const Case& c : cases) EXPECT_EQ(UploaderLink("https://site", c.language, c.name), c.link) << c.name;
}

}  // namespace
}  // namespace quillon
