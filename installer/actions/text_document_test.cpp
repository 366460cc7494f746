#include "installer/actions/text_document.h"

#include <gtest/gtest.h>

#include <functional>

#include "installer/platform/fake/memory_file_system.h"

namespace quillon {
namespace {

std::string Utf16Le(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

struct EditCase {
  const char* name;
  std::string before;
  std::function<void(TextDocument&)> edit;
  std::string after;
};

TEST(TextDocumentTest, EditsKeepEveryByteTheyDoNotChange) {
  const EditCase cases[] = {
      {"crlf", "a\r\nb\r\nc\r\n", [](TextDocument& d) { d.Set(1, "B"); }, "a\r\nB\r\nc\r\n"},
      {"lf without final break", "a\nb", [](TextDocument& d) { d.Set(1, "B"); }, "a\nB"},
      {"lone cr", "a\rb", [](TextDocument& d) { d.Set(0, "A"); }, "A\rb"},
      {"append after unterminated last", "a\r\nb", [](TextDocument& d) { d.Insert(2, "c"); },
       "a\r\nb\r\nc"},
      {"append after terminated last", "a\r\nb\r\n", [](TextDocument& d) { d.Insert(2, "c"); },
       "a\r\nb\r\nc\r\n"},
      {"insert takes the file's break", "a\nb\n", [](TextDocument& d) { d.Insert(1, "x"); },
       "a\nx\nb\n"},
      {"delete unterminated last", "a\r\nb", [](TextDocument& d) { d.Delete(1); }, "a"},
      {"delete terminated last", "a\r\nb\r\n", [](TextDocument& d) { d.Delete(1); }, "a\r\n"},
      {"delete middle of mixed", "a\nb\r\nc", [](TextDocument& d) { d.Delete(1); }, "a\nc"},
      {"utf-8 bom",
       "\xEF\xBB\xBF"
       "a\r\nb",
       [](TextDocument& d) { d.Set(0, "ä"); },
       "\xEF\xBB\xBF"
       "ä\r\nb"},
      {"utf-16le bom", "\xFF\xFE" + Utf16Le(u"a\r\nb"), [](TextDocument& d) { d.Set(1, "ж"); },
       "\xFF\xFE" + Utf16Le(u"a\r\nж")},
      {"code page", "\xCF\xF0\xE8\r\nx\r\n", [](TextDocument& d) { d.Set(1, "Жx"); },
       "\xCF\xF0\xE8\r\n\xC6x\r\n"},
      {"bytes the page lacks survive untouched lines", "\x98\xFF\r\nx",
       [](TextDocument& d) { d.Set(1, "y"); }, "\x98\xFF\r\ny"},
  };
  for (const EditCase& c : cases) {
    MemoryFileSystem fs;
    ASSERT_EQ(fs.WriteWholeFile("C:\\t.txt", c.before), err::kSuccess);
    TextDocument doc;
    ASSERT_TRUE(doc.Load(fs, "C:\\t.txt", *SingleByteCodePage(1251))) << c.name;
    c.edit(doc);
    ASSERT_EQ(doc.Save(fs, "C:\\t.txt"), err::kSuccess);
    EXPECT_EQ(fs.ReadWholeFile("C:\\t.txt").value(), c.after) << c.name;
  }
}

TEST(TextDocumentTest, LinesAreDecodedToUtf8) {
  MemoryFileSystem fs;
  fs.WriteWholeFile("C:\\a.txt", "\xCF\xF0\xE8\r\n");
  fs.WriteWholeFile("C:\\b.txt", std::string("\xFE\xFF\x04\x16\x00\n\x00z", 8));
  TextDocument doc;
  ASSERT_TRUE(doc.Load(fs, "C:\\a.txt", *SingleByteCodePage(1251)));
  EXPECT_EQ(doc.Lines(), std::vector<std::string>{"При"});
  ASSERT_TRUE(doc.Load(fs, "C:\\a.txt", *SingleByteCodePage(1252)));
  EXPECT_EQ(doc.Lines(), std::vector<std::string>{"Ïðè"});
  ASSERT_TRUE(doc.Load(fs, "C:\\b.txt", *SingleByteCodePage(1252)));
  EXPECT_EQ(doc.Lines(), (std::vector<std::string>{"Ж", "z"}));
}

TEST(TextDocumentTest, NothingToEditIsRefused) {
  MemoryFileSystem fs;
  fs.WriteWholeFile("C:\\empty.txt", "");
  fs.WriteWholeFile("C:\\bom.txt", "\xEF\xBB\xBF");
  TextDocument doc;
  const CodePage& page = *SingleByteCodePage(1252);
  EXPECT_FALSE(doc.Load(fs, "C:\\missing.txt", page));
  EXPECT_FALSE(doc.Load(fs, "C:\\empty.txt", page));
  EXPECT_FALSE(doc.Load(fs, "C:\\bom.txt", page));
  fs.WriteWholeFile("C:\\one.txt", "\r\n");
  ASSERT_TRUE(doc.Load(fs, "C:\\one.txt", page));
  EXPECT_EQ(doc.Lines(), std::vector<std::string>{""});
}

}  // namespace
}  // namespace quillon
