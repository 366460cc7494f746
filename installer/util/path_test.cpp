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

TEST(Path, SpellingsWindowsTakesForOneFileShareTheirComparisonKey) {
  const std::string key = path::ComparisonKey("C:\\Games\\models\\a.img");
  for (const char* same : {"c:/games/MODELS/A.IMG", "C:\\Games\\models.\\a.img. ",
                           "C:\\\\Games\\models\\a.img\\"}) {
    EXPECT_EQ(path::ComparisonKey(same), key) << same;
  }
  for (const char* other : {"C:\\Games\\models\\a.im", "C:\\Games\\model\\a.img",
                            "C:\\Games\\models\\a.img\\b"}) {
    EXPECT_NE(path::ComparisonKey(other), key) << other;
  }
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

TEST(Path, SafeFileNameComponentKeepsATextInsideItsFolder) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"Infernus", "Infernus"},
      {"..\\..\\Elsewhere\\x", ".._.._Elsewhere_x"},
      {"../../etc/passwd", ".._.._etc_passwd"},
      {"..", ""},
      {". . .", ""},
      {"C:\\Windows", "C__Windows"},
      {"a<b>c\"d|e?f*g", "a_b_c_d_e_f_g"},
      {std::string("tab\there\0x", 10), "tab_here_x"},
      {"name. ", "name"},
      {std::string(300, 'a'), std::string(100, 'a')},
      // 99 bytes, then a two-byte character the limit would cut in half.
      {std::string(99, 'a') + "\xC3\xA4" "b", std::string(99, 'a')},
      {std::string(98, 'a') + "\xC3\xA4" "b", std::string(98, 'a') + "\xC3\xA4"},
  };
  for (const auto& c : cases) {
    const std::string name = path::SafeFileNameComponent(c.text);
    EXPECT_EQ(name, c.expected) << c.text;
    EXPECT_TRUE(name.empty() || (path::IsSafeRelative(name) && path::Components(name).size() == 1))
        << name;
  }
}

TEST(PathTest, IsInsideTakesWholeComponentsOnly) {
  struct Case {
    const char* path;
    const char* folder;
    bool inside;
  } cases[] = {
      {"C:\\Games\\GTA", "C:\\Games\\GTA", true},
      {"C:\\Games\\GTA\\Halvorn", "C:\\Games\\GTA", true},
      {"C:\\Games\\GTA/Halvorn", "C:\\Games\\GTA", true},
      {"C:\\Games\\GTA\\x", "C:\\Games\\GTA\\", true},
      {"C:\\Games\\GTA2\\x", "C:\\Games\\GTA", false},
      {"C:\\Games", "C:\\Games\\GTA", false},
      {"D:\\Games\\GTA", "C:\\Games\\GTA", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(path::IsInside(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
  }
}

}  // namespace
}  // namespace quillon
