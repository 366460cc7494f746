#include "installer/actions/text_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string_view>

#include "installer/platform/fake/memory_file_system.h"
#include "installer/util/text.h"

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

// Lines far longer than a conversion's piece read, start, convert and write back exactly as the
// whole line converted at once would: no character cut where the pieces meet.
TEST(TextDocumentTest, LongLinesConvertAsAWhole) {
  struct Form {
    const char* name;
    std::string bom;
    const CodePage* page;
    int unit;  // 1: bytes, 2: UTF-16 LE, 3: UTF-16 BE
  };
  const Form forms[] = {
      {"cp1252", "", SingleByteCodePage(1252), 1},
      {"cp1251", "", SingleByteCodePage(1251), 1},
      {"utf-8", "\xEF\xBB\xBF", SingleByteCodePage(1252), 1},
      {"utf-16le", "\xFF\xFE", SingleByteCodePage(1252), 2},
      {"utf-16be", "\xFE\xFF", SingleByteCodePage(1252), 3},
  };
  std::mt19937 rng(11);
  for (const Form& form : forms) {
    for (int round = 0; round < 4; ++round) {
      SCOPED_TRACE(std::string(form.name) + " round " + std::to_string(round));
      // Stored line bytes and the text they stand for, converted whole.
      std::string stored, text;
      const std::size_t units = 150000 + rng() % 5000;
      if (form.unit == 1) {
        for (std::size_t i = 0; i < units; ++i) {
          char c = static_cast<char>(rng() % 2 ? 'a' + rng() % 26 : 0x80 + rng() % 128);
          stored += c;
        }
        text = form.bom.empty() ? form.page->ToUtf8(stored) : stored;
      } else {
        std::u16string wide;
        for (std::size_t i = 0; i < units; ++i) {
          switch (rng() % 4) {
            case 0: wide += static_cast<char16_t>('a' + rng() % 26); break;
            case 1: wide += static_cast<char16_t>(0x400 + rng() % 256); break;
            case 2: wide += u"\U0001F600"; break;
            default: wide += static_cast<char16_t>(0xD800 + rng() % 0x800); break;  // lone halves
          }
        }
        for (char16_t c : wide) {
          const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
          stored += form.unit == 3 ? std::string{hi, lo} : std::string{lo, hi};
        }
        text = Utf16ToUtf8(wide);
      }
      const std::string eol = form.unit == 1   ? std::string("\r\n")
                              : form.unit == 2 ? std::string("\r\0\n\0", 4)
                                               : std::string("\0\r\0\n", 4);
      MemoryFileSystem fs;
      const std::string file = form.bom + stored + eol + (form.unit == 1 ? "z" : "");
      fs.WriteWholeFile("C:\\long.txt", file);
      TextDocument doc;
      ASSERT_TRUE(doc.Load(fs, "C:\\long.txt", *form.page));
      ASSERT_TRUE(doc.Line(0) == text);
      std::string pieces;
      doc.LinePieces(0, [&pieces](std::string_view piece) { pieces += piece; });
      EXPECT_TRUE(pieces == text);
      for (std::size_t n : {1, 2, 3, 255, 65535, 65536, 65537, 100001, 400000}) {
        bool whole = false;
        const std::string start = doc.LineStart(0, n, &whole);
        EXPECT_TRUE(text.compare(0, start.size(), start) == 0) << n;
        EXPECT_EQ(whole, start.size() == text.size()) << n;
        EXPECT_GE(start.size(), std::min(n / 2, text.size())) << n;
      }
      // Its own text again keeps the stored bytes; a change writes the whole new text converted.
      doc.Set(0, doc.Line(0));
      EXPECT_TRUE(doc.Build() == file);
      const std::string changed = text + "x";
      doc.Set(0, changed);
      std::string expected;
      if (form.unit == 1) {
        expected = form.bom.empty() ? form.page->FromUtf8(changed) : changed;
      } else {
        for (char16_t c : Utf8ToUtf16(changed)) {
          const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
          expected += form.unit == 3 ? std::string{hi, lo} : std::string{lo, hi};
        }
      }
      EXPECT_TRUE(doc.Build() == form.bom + expected + eol + (form.unit == 1 ? "z" : ""));
    }
  }
}

}  // namespace
}  // namespace quillon
