#include "installer/actions/background_copy.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "installer/package/testing/memory_file.h"

namespace quillon {
namespace {

using testing::MemoryFile;

std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return bytes;
}

// A target that leaves its bytes behind when the copying thread closes it, and that takes
// `room` bytes before it reports a full disk.
class Target : public MemoryFile {
 public:
  Target(std::vector<std::uint8_t> bytes, std::vector<std::uint8_t>* left,
         std::size_t room = SIZE_MAX)
      : MemoryFile(std::move(bytes)), left_(left), room_(room) {}
  ~Target() override { *left_ = this->bytes(); }
  ErrorCode Write(const void* buffer, std::size_t size) override {
    if (size > room_) return err::kDiskFull;
    room_ -= size;
    return MemoryFile::Write(buffer, size);
  }

 private:
  std::vector<std::uint8_t>* left_;
  std::size_t room_;
};

struct Copied {
  CopyResult result;
  std::uint64_t progress = 0;
  std::vector<std::uint8_t> out;
};

Copied CopyInBackground(MemoryFile& in, std::uint64_t offset, std::uint64_t size,
                        std::vector<std::uint8_t> old_bytes = {}, std::size_t room = SIZE_MAX) {
  in.set_concurrent_reads(true);
  Copied c;
  std::unique_ptr<File> out = std::make_unique<Target>(std::move(old_bytes), &c.out, room);
  std::unique_ptr<BackgroundCopy> copy = BackgroundCopy::Start(in, offset, size, out);
  EXPECT_TRUE(copy != nullptr && out == nullptr);
  if (!copy) return c;
  while (!copy->WaitFor(std::chrono::milliseconds(1))) c.progress += copy->TakeProgress();
  c.progress += copy->TakeProgress();
  c.result = copy->Result();
  return c;
}

TEST(BackgroundCopyTest, CopiesTheRangeOverTheTargetAndCutsItToLength) {
  const std::vector<std::uint8_t> source = Pattern(3 * (1 << 20) + 99);
  const struct {
    std::uint64_t offset, size;
    std::size_t old_size;
  } cases[] = {{0, 0, 10}, {5, 1, 0}, {17, 1 << 20, 3 << 20}, {3, 3 * (1 << 20) + 96, 100}};
  for (const auto& c : cases) {
    MemoryFile in(source);
    const Copied copied =
        CopyInBackground(in, c.offset, c.size, std::vector<std::uint8_t>(c.old_size, 0xEE));
    EXPECT_TRUE(copied.result.ok()) << c.offset << "+" << c.size;
    EXPECT_EQ(copied.result.copied, c.size);
    EXPECT_EQ(copied.progress, c.size);
    EXPECT_TRUE(copied.out == std::vector<std::uint8_t>(source.begin() + c.offset,
                                                        source.begin() + c.offset + c.size))
        << c.offset << "+" << c.size;
  }
}

TEST(BackgroundCopyTest, FailuresSayWhichSideFailed) {
  const std::vector<std::uint8_t> source = Pattern(3 << 20);
  {
    MemoryFile in(source);  // shorter than the range
    const Copied c = CopyInBackground(in, 1 << 20, 3 << 20);
    EXPECT_EQ(c.result.read, err::kReadFault);
    EXPECT_EQ(c.result.write, err::kSuccess);
    EXPECT_EQ(c.result.copied, 2u << 20);
  }
  {
    MemoryFile in(source);
    in.FailReadsFrom(2 << 20, err::kSharingViolation);
    const Copied c = CopyInBackground(in, 0, 3 << 20);
    EXPECT_EQ(c.result.read, err::kSharingViolation);
    EXPECT_EQ(c.result.copied, 2u << 20);
  }
  {
    MemoryFile in(source);
    const Copied c = CopyInBackground(in, 0, 3 << 20, {}, (1 << 20) + 5);
    EXPECT_EQ(c.result.read, err::kSuccess);
    EXPECT_EQ(c.result.write, err::kDiskFull);
    EXPECT_EQ(c.result.copied, 1u << 20);
    EXPECT_EQ(c.progress, 1u << 20);
  }
}

}  // namespace
}  // namespace quillon
