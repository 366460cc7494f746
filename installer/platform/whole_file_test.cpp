#include "installer/platform/whole_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "installer/platform/fake/memory_file_system.h"

namespace quillon {
namespace {

constexpr const char* kPath = "C:\\data\\file.bin";

// A file of `size` zero bytes.
void PutZeros(MemoryFileSystem& fs, std::uint64_t size) {
  ASSERT_EQ(fs.MakeDirectories("C:\\data"), err::kSuccess);
  std::unique_ptr<File> file;
  ASSERT_EQ(fs.Open(kPath, OpenMode::kCreate, &file), err::kSuccess);
  ASSERT_EQ(file->Truncate(size), err::kSuccess);
}

TEST(WholeFileTest, ReadsEveryByteIntoTextOrBytes) {
  MemoryFileSystem fs;
  const std::string content("a\0b\r\n\xFF", 6);
  ASSERT_EQ(fs.WriteWholeFile(kPath, content), err::kSuccess);
  std::string text = "old";
  ASSERT_TRUE(ReadWholeFile(fs, kPath, &text).ok());
  EXPECT_EQ(text, content);
  std::vector<std::uint8_t> bytes = {9};
  ASSERT_TRUE(ReadWholeFile(fs, kPath, &bytes).ok());
  EXPECT_EQ(bytes, std::vector<std::uint8_t>(content.begin(), content.end()));

  ASSERT_EQ(fs.WriteWholeFile(kPath, ""), err::kSuccess);
  ASSERT_TRUE(ReadWholeFile(fs, kPath, &text).ok());
  EXPECT_EQ(text, "");
}

TEST(WholeFileTest, FailuresSayWhichKindAndLeaveTheBytesAsTheyWere) {
  struct Case {
    const char* what;
    std::function<void(MemoryFileSystem&)> set_up;
    Status::Kind kind;
    const char* message_part;
  };
  const Case cases[] = {
      {"missing file", [](MemoryFileSystem&) {}, Status::Kind::kNotFound, "cannot be opened"},
      {"missing folder", [](MemoryFileSystem& fs) { fs.DeleteTree("C:\\data"); },
       Status::Kind::kNotFound, "cannot be opened"},
      {"held by another program",
       [](MemoryFileSystem& fs) {
         fs.WriteWholeFile(kPath, "x");
         fs.Lock(kPath);
       },
       Status::Kind::kIOError, "cannot be opened"},
      {"one byte over the cap", [](MemoryFileSystem& fs) { PutZeros(fs, kMaxWholeFile + 1); },
       Status::Kind::kInvalidArgument, "larger than 64 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fs;
    fs.MakeDirectories("C:\\data");
    c.set_up(fs);
    std::string bytes = "kept";
    const Status s = ReadWholeFile(fs, kPath, &bytes);
    EXPECT_EQ(s.kind(), c.kind);
    EXPECT_NE(s.message().find(kPath), std::string::npos) << s.message();
    EXPECT_NE(s.message().find(c.message_part), std::string::npos) << s.message();
    EXPECT_EQ(bytes, "kept");
  }
}

TEST(WholeFileTest, AFileOfExactlyTheCapIsRead) {
  MemoryFileSystem fs;
  PutZeros(fs, kMaxWholeFile);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(fs, kPath, &bytes).ok());
  EXPECT_EQ(bytes.size(), kMaxWholeFile);
}

}  // namespace
}  // namespace quillon
