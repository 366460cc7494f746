#include "installer/platform/posix/posix_registry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "installer/platform/posix/posix_test_support.h"

namespace quillon {
namespace {

using testing_support::ReadNative;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::WriteNative;

constexpr RegistryRoot kLM = RegistryRoot::kLocalMachine;
constexpr RegistryRoot kCU = RegistryRoot::kCurrentUser;

class PosixRegistryTest : public ::testing::Test {
 protected:
  TempFolder dir_;
  std::string file_ = dir_ / "data/quillon/registry";
  ScopedEnv env_{"QUILLON_REGISTRY_FILE", file_};
};

TEST_F(PosixRegistryTest, RoundTripsThroughTheFileWithCyrillicNames) {
  const std::string tricky = "Значение\twith tab\nnew line %41 \\ end";
  {
    PosixRegistry writer;
    EXPECT_EQ(writer.FilePath(), file_);
    ASSERT_EQ(writer.WriteString(kLM, "SOFTWARE\\Халворн\\Моды", "Имя", tricky), err::kSuccess);
    ASSERT_EQ(writer.WriteDword(kLM, "SOFTWARE\\Халворн\\Моды", "Счётчик", 4000000000u),
              err::kSuccess);
    ASSERT_EQ(writer.CreateKey(kLM, "SOFTWARE\\Халворн\\Игры"), err::kSuccess);
    ASSERT_EQ(writer.WriteString(kCU, "Software\\Halvorn", "", "default"), err::kSuccess);
  }
  PosixRegistry reader;
  std::string text;
  ASSERT_EQ(reader.ReadString(kLM, "software\\ХАЛВОРН\\моды", "ИМЯ", &text), err::kSuccess);
  EXPECT_EQ(text, tricky);
  std::uint32_t number = 0;
  ASSERT_EQ(reader.ReadDword(kLM, "SOFTWARE\\Халворн\\Моды", "СЧЁТЧИК", &number), err::kSuccess);
  EXPECT_EQ(number, 4000000000u);
  std::vector<std::string> names;
  ASSERT_EQ(reader.ListSubKeys(kLM, "SOFTWARE\\халворн", &names), err::kSuccess);
  EXPECT_EQ(names, (std::vector<std::string>{"Моды", "Игры"}));
  ASSERT_EQ(reader.ListValues(kLM, "SOFTWARE\\Халворн\\Моды", &names), err::kSuccess);
  EXPECT_EQ(names, (std::vector<std::string>{"Имя", "Счётчик"}));
  ASSERT_EQ(reader.ReadString(kCU, "SOFTWARE\\HALVORN", "", &text), err::kSuccess);
  EXPECT_EQ(text, "default");
  EXPECT_FALSE(reader.KeyExists(kCU, "SOFTWARE\\Халворн"));

  ASSERT_EQ(reader.DeleteKey(kLM, "SOFTWARE\\Халворн\\Моды"), err::kSuccess);
  EXPECT_FALSE(PosixRegistry().KeyExists(kLM, "SOFTWARE\\Халворн\\Моды"));
  EXPECT_TRUE(PosixRegistry().KeyExists(kLM, "SOFTWARE\\Халворн\\Игры"));

  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data/quillon")) {
    left.push_back(entry.path().filename());
  }
  EXPECT_EQ(left, (std::vector<std::string>{"registry"})) << "no temporary file stays";
}

// A file with anything this build cannot read is refused whole and never rewritten: writing
// back what was understood would drop the rest.
TEST_F(PosixRegistryTest, AFileWithAnythingUnreadableIsLeftUntouched) {
  const std::string good = "quillon-registry 1\nK\tHKLM\tGood\nS\tname\tok\n";
  const std::string cases[] = {
      good + "\x01\xff\xfe garbage\n",
      good + "K\tHKXX\tBad\n",
      good + "D\tnumber\tnot-a-number\n",
      good + "D\tbig\t99999999999\n",
      good + "S\tbad%zz\tx\n",
      good + "S\ttoo\tmany\tfields\n",
      "quillon-registry 2\nK\tHKLM\tGood\n",
      std::string("\xFF\xFEq\0u\0i\0", 8),
      "S\tname\tvalue before any key\n",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    WriteNative(file_, text);
    PosixRegistry r;
    EXPECT_FALSE(r.KeyExists(kLM, "Good"));
    EXPECT_EQ(r.WriteString(kLM, "SOFTWARE\\Halvorn", "x", "y"), err::kInvalidData);
    EXPECT_EQ(ReadNative(file_), text);
  }
  WriteNative(file_, good + "K\tHKLM\tSecond\r\nD\tsmall\t12\n\n");
  PosixRegistry r;
  std::uint32_t value = 0;
  ASSERT_EQ(r.ReadDword(kLM, "second", "SMALL", &value), err::kSuccess);
  EXPECT_EQ(value, 12u);
  EXPECT_EQ(r.WriteDword(kLM, "Good", "added", 1), err::kSuccess);
  EXPECT_TRUE(PosixRegistry().ValueExists(kLM, "GOOD", "name"));
}

TEST_F(PosixRegistryTest, AFileThatCannotBeReadIsNeverReplaced) {
  std::filesystem::create_directories(file_);  // a folder where the file should be
  PosixRegistry r;
  EXPECT_FALSE(r.KeyExists(kLM, "SOFTWARE"));
  EXPECT_NE(r.WriteString(kLM, "SOFTWARE\\Halvorn", "x", "y"), err::kSuccess);
  EXPECT_TRUE(std::filesystem::is_directory(file_));
}

TEST_F(PosixRegistryTest, AGroupOfChangesReachesTheFileOnceAtItsEnd) {
  PosixRegistry writer;
  {
    RegistryChanges outer(writer);
    ASSERT_EQ(writer.WriteString(kLM, "SOFTWARE\\Halvorn", "a", "1"), err::kSuccess);
    {
      RegistryChanges inner(writer);
      ASSERT_EQ(writer.WriteDword(kLM, "SOFTWARE\\Halvorn\\Sub", "b", 2), err::kSuccess);
    }
    std::string text;
    EXPECT_EQ(writer.ReadString(kLM, "SOFTWARE\\Halvorn", "a", &text), err::kSuccess);
    EXPECT_FALSE(std::filesystem::exists(file_)) << "stored only when the outer group ends";
    EXPECT_FALSE(PosixRegistry().KeyExists(kLM, "SOFTWARE\\Halvorn"));
  }
  PosixRegistry reader;
  std::uint32_t b = 0;
  EXPECT_EQ(reader.ReadDword(kLM, "SOFTWARE\\Halvorn\\Sub", "b", &b), err::kSuccess);
  EXPECT_EQ(b, 2u);
  // After the group each change is stored again as it is made.
  ASSERT_EQ(writer.WriteString(kLM, "SOFTWARE\\Halvorn", "c", "3"), err::kSuccess);
  EXPECT_TRUE(PosixRegistry().ValueExists(kLM, "SOFTWARE\\Halvorn", "c"));
}

TEST_F(PosixRegistryTest, AGroupThatCannotBeStoredSaysSoAndLeavesNothingBehind) {
  // A folder where the new file would be written first.
  std::filesystem::create_directories(file_ + ".tmp" + std::to_string(getpid()));
  PosixRegistry writer;
  writer.BeginChanges();
  ASSERT_EQ(writer.WriteString(kLM, "SOFTWARE\\Halvorn", "a", "1"), err::kSuccess);
  EXPECT_NE(writer.EndChanges(), err::kSuccess);
  EXPECT_FALSE(writer.ValueExists(kLM, "SOFTWARE\\Halvorn", "a"));
}

}  // namespace
}  // namespace quillon
