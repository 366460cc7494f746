#include "installer/app/window/hosted_command_line.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(HostedCommandLineTest, KeysTakeTheNextArgument) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    TMParams expected;
  };
  const Case cases[] = {
      {"no arguments", {}, {}},
      {"visible start with unrelated arguments", {"/S", "-h", "H-"}, {}},
      {"full hosted line",
       {"h-", "C:\\Games\\GTA San Andreas\\", "w-", "Mod Host", "mn-", "bmyst", "gp-", "C:\\m\\"},
       {"C:\\Games\\GTA San Andreas\\", "Mod Host", "bmyst", "C:\\m\\", true}},
      {"hm- is hosted too", {"w-", "Host", "hm-", "D:\\g\\"}, {"D:\\g\\", "Host", "", "", true}},
      {"key as the last argument", {"w-", "Host", "h-"}, {"", "Host", "", "", true}},
      {"later key wins", {"h-", "A", "h-", "B"}, {"B", "", "", "", true}},
      {"a value equal to a key is also a key", {"w-", "h-", "X"}, {"X", "h-", "", "", true}},
      {"model without hosted mode", {"mn-", "cj", "gp-", ""}, {"", "", "cj", "", false}},
      {"keys compare exactly", {" h-", "A", "h- ", "B", "W-", "C"}, {}},
  };
  for (const Case& c : cases) {
    const TMParams p = ParseHostedCommandLine(c.arguments);
    EXPECT_EQ(p.Path, c.expected.Path) << c.name;
    EXPECT_EQ(p.HostName, c.expected.HostName) << c.name;
    EXPECT_EQ(p.ModelName, c.expected.ModelName) << c.name;
    EXPECT_EQ(p.ModelPath, c.expected.ModelPath) << c.name;
    EXPECT_EQ(p.Hosted, c.expected.Hosted) << c.name;
  }
}

}  // namespace
}  // namespace quillon
