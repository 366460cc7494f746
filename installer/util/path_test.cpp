#include "installer/util/path.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(Path, Parts) {
  EXPECT_EQ(path::FileName("a\\b/c.txt"), "c.txt");
  EXPECT_EQ(path::FileName("c.txt"), "c.txt");
  EXPECT_EQ(path::Directory("a\\b\\c.txt"), "a\\b\\");
  EXPECT_EQ(path::RemoveExtensionOnce("abc.exe"), "abc");
  EXPECT_EQ(path::RemoveExtensionOnce("my.exe.tool.exe"), "my.tool.exe");
  EXPECT_EQ(path::WithTrailingSeparator("C:\\Games"), "C:\\Games\\");
  EXPECT_EQ(path::WithTrailingSeparator(""), "");
  EXPECT_EQ(path::Join("C:\\G\\", "\\x\\y"), "C:\\G\\x\\y");
}

TEST(Path, OnlyRelativePathsThatStayInsideAreSafe) {
  for (const char* ok : {"a.txt", "models\\x.txd", "a/b/c", "x..y", ".hidden", "x\\Halvorn\\y",
                         "Halvorns\\y"}) {
    EXPECT_TRUE(path::IsSafeRelative(ok)) << ok;
  }
  for (const char* bad : {"", "\\abs", "/abs", "C:\\x", "C:x", "..\\x", "a\\..\\..\\x", "a/../b",
                          "\\\\server\\share\\x", "a\\...\\b", "a\\.. \\b", "file.txt:stream",
                          "a\\.\\b", "a\x01", "Halvorn\\Uninstall x.exe", "halvorn/x",
                          "HALVORN. \\x", "Halvorn"}) {
    EXPECT_FALSE(path::IsSafeRelative(bad)) << bad;
  }
}

}  // namespace
}  // namespace quillon
