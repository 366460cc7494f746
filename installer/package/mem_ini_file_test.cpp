#include "installer/package/mem_ini_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>

#include "installer/platform/file_system.h"
#include "installer/platform/whole_file.h"

namespace quillon {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TSPMemIniFile FromText(std::string_view text) {
  TSPMemIniFile ini;
  ini.SetText(text);
  return ini;
}

// Later copies of a section replace earlier ones wholesale: this is how a newly chosen model's
// file names take over from the default model's.
TEST(MemIniFileTest, RepeatedSectionIsReadAndWrittenThroughItsLastOccurrence) {
  TSPMemIniFile ini = FromText(
      "[N3]\r\n0=infernus.dff\r\n1=infernus.txd\r\n\r\n[RPM]\r\nREPLASE_MODEL=411\r\n"
      "\r\n[n3]\r\n0=cheetah.dff\r\n");
  EXPECT_EQ(ini.ReadString("N3", "0", "null"), "cheetah.dff");
  EXPECT_EQ(ini.ReadString("N3", "1", "null"), "null");
  EXPECT_FALSE(ini.ValueExists("N3", "1"));
  EXPECT_EQ(ini.ReadSection("N3"), std::vector<std::string>{"0"});
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"RPM", "n3"}));

  ini.WriteString("n3", "1", "cheetah.txd");
  EXPECT_EQ(ini.ReadSectionValues("N3"), (Pairs{{"0", "cheetah.dff"}, {"1", "cheetah.txd"}}));
  const std::string text = ini.Text();
  EXPECT_NE(text.find("[n3]\r\n0=cheetah.dff\r\n1=cheetah.txd\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[N3]\r\n0=infernus.dff\r\n1=infernus.txd\r\n"), std::string::npos) << text;

  // Erasing must not bring the older copy back into force.
  ini.EraseSection("N3");
  EXPECT_FALSE(ini.SectionExists("N3"));
  EXPECT_EQ(ini.ReadString("N3", "0", "gone"), "gone");
  EXPECT_TRUE(ini.SectionExists("rpm"));
}

TEST(MemIniFileTest, RepeatedKeyIsReadAndWrittenThroughItsLastLine) {
  TSPMemIniFile ini = FromText("[S]\nk=1\nother=x\nK=2\n");
  EXPECT_EQ(ini.ReadString("s", "k", ""), "2");
  EXPECT_EQ(ini.ReadSectionValues("S"), (Pairs{{"other", "x"}, {"K", "2"}}));

  ini.WriteString("S", "k", "3");
  EXPECT_EQ(ini.ReadString("S", "K", ""), "3");
  EXPECT_EQ(ini.Text(), "[S]\r\nk=1\r\nother=x\r\nK=3\r\n");

  ini.DeleteKey("S", "K");
  EXPECT_FALSE(ini.ValueExists("S", "k"));
  EXPECT_EQ(ini.ReadSection("S"), std::vector<std::string>{"other"});
}

TEST(MemIniFileTest, KeysKeepTheOrderTheyWereAddedIn) {
  TSPMemIniFile ini;
  ini.WriteString("ALL", "N3", "N3");
  ini.WriteString("ALL", "N1", "N1");
  ini.WriteString("ALL", "N5", "N5");
  ini.WriteString("all", "n3", "again");
  EXPECT_EQ(ini.ReadSection("ALL"), (std::vector<std::string>{"N3", "N1", "N5"}));
  EXPECT_EQ(ini.ReadString("ALL", "N3", ""), "again");
  EXPECT_TRUE(ini.SectionExists("All"));
  EXPECT_TRUE(ini.ReadSection("missing").empty());
  EXPECT_TRUE(ini.ReadSectionValues("missing").empty());
}

struct LineCase {
  const char* name;
  const char* text;
  const char* section;
  const char* key;
  const char* expected;  // nullptr: the key must not exist
};

class MemIniLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(MemIniLineTest, ParsesLine) {
  const LineCase& c = GetParam();
  const TSPMemIniFile ini = FromText(c.text);
  if (c.expected == nullptr) {
    EXPECT_FALSE(ini.ValueExists(c.section, c.key));
  } else {
    EXPECT_TRUE(ini.ValueExists(c.section, c.key));
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MemIniLineTest,
    ::testing::Values(
        LineCase{"ValueKeepsFurtherEquals", "[S]\nurl=a=b==c", "S", "url", "a=b==c"},
        LineCase{"NamesTrimmedValueKept", "[ S ]\n  key \t= v  \n", "S", "key", " v  "},
        LineCase{"EmptyValue", "[fr]\n2=\n", "fr", "2", ""},
        LineCase{"CrOnlyLineEnds", "[S]\ra=1\rb=2\r", "S", "b", "2"},
        LineCase{"ByteOrderMark", "\xEF\xBB\xBF[S]\r\na=1\r\n", "S", "a", "1"},
        LineCase{"CyrillicNamesIgnoreCase", "[Раздел]\nКлюч=значение\n", "раздел", "КЛЮЧ",
                 "значение"},
        LineCase{"CommentIgnored", "[S]\n;a=1\n", "S", ";a", nullptr},
        LineCase{"LineWithoutEqualsIgnored", "[S]\njust text\na=1\n", "S", "just text", nullptr},
        LineCase{"EmptyKeyIgnored", "[S]\n=v\n", "S", "", nullptr},
        LineCase{"TextBeforeFirstSectionIgnored", "a=1\n[S]\n", "S", "a", nullptr},
        LineCase{"HalfHeaderIgnored", "[S]\n[T\nb=2\n", "T", "b", nullptr},
        LineCase{"EmptyHeaderIsASection", "[]\na=1\n", "", "a", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemIniFileTest, BinaryValuesRoundTripAsUpperCaseHex) {
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  TSPMemIniFile ini;
  ini.WriteBinary("MOD_DESCRIPTION", "DESCRIPTION", all);
  const std::string hex = ini.ReadString("MOD_DESCRIPTION", "DESCRIPTION", "");
  ASSERT_EQ(hex.size(), 512u);
  EXPECT_EQ(hex.substr(0, 8), "00010203");
  EXPECT_EQ(hex.substr(504), "FCFDFEFF");
  EXPECT_EQ(ini.ReadBinary("mod_description", "description"), all);

  ini.WriteBinary("S", "empty", {});
  EXPECT_TRUE(ini.ValueExists("S", "empty"));
  EXPECT_TRUE(ini.ReadBinary("S", "empty").empty());
}

TEST(MemIniFileTest, BinaryReadAcceptsEitherCaseAndRejectsMalformedText) {
  const TSPMemIniFile ini =
      FromText("[B]\nmixed=0aFf\nodd=ABC\nnonhex=0G\nspace= 0A\nsign=+1\n");
  EXPECT_EQ(ini.ReadBinary("B", "mixed"), (std::vector<std::uint8_t>{0x0A, 0xFF}));
  for (const char* key : {"odd", "nonhex", "space", "sign", "missing"}) {
    EXPECT_TRUE(ini.ReadBinary("B", key).empty()) << key;
  }
}

TEST(MemIniFileTest, IntegersParseOrFallBackToTheDefault) {
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"42", 42},         {" 7 ", 7},          {"-1", 0xFFFFFFFFu}, {"0x1F", 31},
      {"$ff", 255},       {"4294967295", 4294967295u},            {"4294967296", 99},
      {"-2147483649", 99}, {"12a", 99},        {"", 99},            {"1.5", 99},
      {"0x", 99},         {"0x123456789", 99}, {"-", 99}};
  TSPMemIniFile ini;
  for (const auto& [text, expected] : cases) {
    ini.WriteString("I", "v", text);
    EXPECT_EQ(ini.ReadInteger("I", "v", 99), expected) << '"' << text << '"';
  }
  EXPECT_EQ(ini.ReadInteger("I", "missing", 5), 5u);
  ini.WriteInteger("I", "n", 4294967295u);
  EXPECT_EQ(ini.ReadString("I", "n", ""), "4294967295");
}

TEST(MemIniFileTest, TextRoundTripsThroughSetText) {
  TSPMemIniFile ini;
  ini.WriteString("MOD_DESCRIPTION", "MOD_NAME", " Infernus = fast ");
  ini.WriteString("XTags", "10_ID", "411");
  ini.WriteString("XTags", "3", "Автор");
  EXPECT_EQ(ini.Text(),
            "[MOD_DESCRIPTION]\r\nMOD_NAME= Infernus = fast \r\n\r\n"
            "[XTags]\r\n10_ID=411\r\n3=Автор\r\n");
  const TSPMemIniFile copy = FromText(ini.Text());
  EXPECT_EQ(copy.Text(), ini.Text());
  EXPECT_EQ(copy.ReadString("MOD_DESCRIPTION", "MOD_NAME", ""), " Infernus = fast ");

  ini.Clear();
  EXPECT_EQ(ini.Text(), "");
  EXPECT_TRUE(ini.ReadSections().empty());
}

TEST(MemIniFileTest, AppendedTextContinuesTheStore) {
  TSPMemIniFile ini = FromText("[N3]\n0=a.dff\n");
  ini.AppendText("\r\n[411]\r\nen=Infernus\r\n[N3]\r\n0=b.dff\r\n");
  EXPECT_EQ(ini.ReadString("N3", "0", ""), "b.dff");
  EXPECT_EQ(ini.ReadString("411", "EN", ""), "Infernus");
  // Key lines before the appended text's first header belong to the last section, as they
  // would in the concatenated text.
  ini.AppendText("1=b.txd\n");
  EXPECT_EQ(ini.ReadString("N3", "1", ""), "b.txd");
}

// A stored value is data, whatever it holds: a tag text with line breaks cannot add sections.
TEST(MemIniFileTest, ValueWithLineBreaksCannotForgeSections) {
  TSPMemIniFile ini;
  ini.WriteString("XTags", "3", "name\r\n[N3]\r\n0=evil.dff");
  EXPECT_FALSE(ini.SectionExists("N3"));
  EXPECT_EQ(ini.ReadString("XTags", "3", ""), "name\r\n[N3]\r\n0=evil.dff");
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"XTags"});
}

TEST(MemIniFileTest, ArbitraryTextNeverBreaksTheStore) {
  std::mt19937 rng(7);
  const std::string alphabet = "[]=; \t\r\nabAB\xEF\xBB\xBF\xD0";
  for (int round = 0; round < 2000; ++round) {
    std::string text(rng() % 64, ' ');
    for (char& c : text) c = alphabet[rng() % alphabet.size()];
    TSPMemIniFile ini = FromText(text);
    for (const std::string& section : ini.ReadSections()) {
      ASSERT_TRUE(ini.SectionExists(section));
      for (const auto& [key, value] : ini.ReadSectionValues(section)) {
        ASSERT_FALSE(key.empty());
        ASSERT_EQ(ini.ReadString(section, key, "<none>"), value);
      }
    }
    ini.WriteString("a", "b", "c");
    ASSERT_EQ(ini.ReadString("A", "B", ""), "c");
  }
}

// In-memory files for loading; each fault is switched on by the test.
class StubFile : public File {
 public:
  StubFile(std::string data, std::uint64_t reported_size, bool fail_read)
      : data_(std::move(data)), reported_size_(reported_size), fail_read_(fail_read) {}
  ErrorCode Read(void* buffer, std::size_t size, std::size_t* read) override {
    if (fail_read_) return err::kReadFault;
    // Hand the bytes out in small pieces so the loader has to keep reading.
    const std::size_t n = std::min({size, data_.size() - pos_, std::size_t{5}});
    std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    *read = n;
    return err::kSuccess;
  }
  ErrorCode Write(const void*, std::size_t) override { return err::kAccessDenied; }
  ErrorCode Seek(std::uint64_t position) override {
    pos_ = static_cast<std::size_t>(position);
    return err::kSuccess;
  }
  std::uint64_t Position() const override { return pos_; }
  ErrorCode Size(std::uint64_t* size) override {
    *size = reported_size_;
    return err::kSuccess;
  }
  ErrorCode Truncate(std::uint64_t) override { return err::kAccessDenied; }
  ErrorCode Flush() override { return err::kSuccess; }

 private:
  std::string data_;
  std::size_t pos_ = 0;
  std::uint64_t reported_size_;
  bool fail_read_;
};

class StubFileSystem : public FileSystem {
 public:
  std::map<std::string, std::string> files;
  std::uint64_t reported_size = 0;  // 0: the real size
  bool fail_open = false;
  bool fail_read = false;
  int opens = 0;

  ErrorCode Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override {
    ++opens;
    if (mode != OpenMode::kRead) return err::kAccessDenied;
    if (fail_open) return err::kSharingViolation;
    auto it = files.find(path);
    if (it == files.end()) return err::kFileNotFound;
    *file = std::make_unique<StubFile>(it->second,
                                       reported_size ? reported_size : it->second.size(),
                                       fail_read);
    return err::kSuccess;
  }
  bool FileExists(const std::string& path) override { return files.count(path) > 0; }
  bool DirectoryExists(const std::string&) override { return false; }
  ErrorCode CreateDirectory(const std::string&) override { return err::kAccessDenied; }
  ErrorCode DeleteFile(const std::string&) override { return err::kAccessDenied; }
  ErrorCode RemoveDirectory(const std::string&) override { return err::kAccessDenied; }
  ErrorCode DeleteTree(const std::string&) override { return err::kAccessDenied; }
  ErrorCode Rename(const std::string&, const std::string&) override { return err::kAccessDenied; }
  ErrorCode GetAttributes(const std::string&, std::uint32_t*) override {
    return err::kFileNotFound;
  }
  ErrorCode SetAttributes(const std::string&, std::uint32_t) override {
    return err::kAccessDenied;
  }
  ErrorCode List(const std::string&, std::vector<DirEntry>*) override {
    return err::kPathNotFound;
  }
  std::string CurrentDirectory() override { return "C:\\work"; }
  ErrorCode SetCurrentDirectory(const std::string&) override { return err::kAccessDenied; }
};

TEST(MemIniFileLoadTest, LoadsAnExistingFile) {
  StubFileSystem fs;
  fs.files["data.config"] = "\xEF\xBB\xBF[MOD_DESCRIPTION]\r\nMOD_NAME=Infernus\r\nID_MOD=7\n";
  const TSPMemIniFile ini(&fs, "data.config");
  EXPECT_TRUE(ini.LoadStatus().ok());
  EXPECT_EQ(ini.FileName(), "data.config");
  EXPECT_EQ(ini.ReadString("MOD_DESCRIPTION", "MOD_NAME", ""), "Infernus");
  EXPECT_EQ(ini.ReadInteger("MOD_DESCRIPTION", "ID_MOD", 0), 7u);
}

TEST(MemIniFileLoadTest, MissingFileOrNoFileSystemLoadsNothingAndIsNoError) {
  StubFileSystem fs;
  const TSPMemIniFile missing(&fs, "data.ini");
  EXPECT_TRUE(missing.LoadStatus().ok());
  EXPECT_TRUE(missing.ReadSections().empty());
  EXPECT_EQ(fs.opens, 0);

  const TSPMemIniFile detached(nullptr, "data.ini");
  EXPECT_TRUE(detached.LoadStatus().ok());
  EXPECT_EQ(detached.Text(), "");
}

TEST(MemIniFileLoadTest, UnreadableOrOversizedFileLoadsNothing) {
  const std::string content = "[S]\na=1\n";
  struct Fault {
    const char* name;
    bool fail_open;
    bool fail_read;
    std::uint64_t reported_size;
  };
  for (const Fault& f : {Fault{"open", true, false, 0}, Fault{"read", false, true, 0},
                         Fault{"oversized", false, false, kMaxWholeFile + 1}}) {
    StubFileSystem fs;
    fs.files["data.config"] = content;
    fs.fail_open = f.fail_open;
    fs.fail_read = f.fail_read;
    fs.reported_size = f.reported_size;
    TSPMemIniFile ini(&fs, "data.config");
    EXPECT_FALSE(ini.LoadStatus().ok()) << f.name;
    EXPECT_FALSE(ini.SectionExists("S")) << f.name;
    // The store is still usable.
    ini.WriteString("S", "b", "2");
    EXPECT_EQ(ini.ReadString("S", "b", ""), "2") << f.name;
  }
}

}  // namespace
}  // namespace quillon
