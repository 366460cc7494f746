#include "installer/actions/key_values.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

const std::vector<std::string> kGameMod = {"GameInfo", "FileSystem", "SearchPaths", "game+mod"};

TEST(KeyValuesTest, FindsNestedValueInTheFormatOfGameinfo) {
  const std::string text = "\xEF\xBB\xBF// generated\n"
      "\"GameInfo\"\n{\n  game \"Counter-Strike: Source\"\n  \"type\" multiplayer_only [$WIN32]\n"
      "  FileSystem\n  {\n    SteamAppId 240\n    SearchPaths\n    {\n"
      "      game+mod cstrike/custom/* // comment\n      \"Game+Mod\" second\n"
      "      game \"|all_source_engine_paths|hl2\"\n      \"quote\" \"a \\\"b\\\"\"\n    }\n  }\n}\n";
  EXPECT_EQ(FindKeyValue(text, kGameMod), "cstrike/custom/*");
  EXPECT_EQ(FindKeyValue(text, {"gameinfo", "filesystem", "steamappid"}), "240");
  EXPECT_EQ(FindKeyValue(text, {"GameInfo", "FileSystem", "SearchPaths", "quote"}), "a \"b\"");
  EXPECT_EQ(FindKeyValue(text, {"GameInfo", "missing"}), std::nullopt);
  // A block is not a value.
  EXPECT_EQ(FindKeyValue(text, {"GameInfo", "FileSystem"}), std::nullopt);
}

TEST(KeyValuesTest, MalformedOrOversizedTextGivesNothing) {
  const std::string deep = [] {
    std::string s;
    for (int i = 0; i < kMaxKeyValueDepth + 2; ++i) s += "k {";
    for (int i = 0; i < kMaxKeyValueDepth + 2; ++i) s += "}";
    return s;
  }();
  for (const std::string& text :
       {std::string("GameInfo { FileSystem { SearchPaths { game+mod \"open"),
        std::string("GameInfo { FileSystem { SearchPaths { game+mod x } }"),
        std::string("GameInfo { } }"), std::string("GameInfo"), std::string("{ a b }"),
        std::string("GameInfo [$X"), deep,
        std::string(kMaxKeyValueText + 1, ' ')}) {
    EXPECT_EQ(ParseKeyValues(text), std::nullopt) << text.substr(0, 60);
  }
}

}  // namespace
}  // namespace quillon
