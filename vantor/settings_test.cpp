#include "vantor/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "vantor/settings_file.h"
#include "vantor/testing/fake_game.h"

namespace vantor {
namespace {

std::unique_ptr<Settings> Defaults() {
  auto settings = std::make_unique<Settings>();
  settings->SetDefaults();
  return settings;
}

// Little-endian bytes of a value, for files written by hand.
template <typename T>
std::string Bytes(T value) {
  std::string out(sizeof(T), '\0');
  std::memcpy(out.data(), &value, sizeof(T));
  return out;
}

std::string Entry(std::int32_t number, float x, float y, float z) {
  return Bytes(number) + Bytes(x) + Bytes(y) + Bytes(z);
}

std::string Tail(float near_clip, float fov, float sensitivity, std::string flags) {
  return Bytes(near_clip) + Bytes(fov) + Bytes(sensitivity) + flags;
}

TEST(SettingsFileTest, OnlyNonZeroEntriesAreWrittenInOrder) {
  auto settings = Defaults();
  settings->character_offsets[7] = {0.1f, 0, 0};
  settings->character_offsets[3] = {0, 0, -0.2f};
  settings->character_offsets[5] = {0.05f, 0, 0};
  settings->character_offsets[5] = {0, 0, 0};  // set back to zero: not written
  settings->vehicle_offsets[11] = {0, 0.15f, 0};
  settings->near_clip = 0.05f;
  settings->flags[1] = 1;
  const std::string expected = std::string(1, '\x01') + Bytes<std::int32_t>(2) +
                               Entry(3, 0, 0, -0.2f) + Entry(7, 0.1f, 0, 0) +
                               Bytes<std::int32_t>(1) + Entry(11, 0, 0.15f, 0) +
                               Tail(0.05f, 100, 1, std::string("\x01\x01\x01\x00", 4));
  EXPECT_EQ(SerializeSettings(*settings), expected);

  auto read = std::make_unique<Settings>();
  ASSERT_TRUE(ParseSettings(expected, read.get()));
  EXPECT_EQ(SerializeSettings(*read), expected);
  EXPECT_EQ(read->vehicle_offsets[11].y, 0.15f);
}

TEST(SettingsFileTest, DamagedFilesKeepWhatIsWholeAndDefaultTheRest) {
  const std::string tail = Tail(0.05f, 90, 2, std::string("\x01\x01\x00\x00", 4));
  struct Case {
    const char* name;
    std::string bytes;
    Vector character_3;   // expected
    Vector vehicle_11;
    float field_of_view;
  };
  const Case cases[] = {
      {"whole", "\x01" + Bytes<std::int32_t>(1) + Entry(3, 1, 2, 3) + Bytes<std::int32_t>(1) +
                    Entry(11, 4, 5, 6) + tail,
       {1, 2, 3}, {4, 5, 6}, 90},
      {"out-of-table numbers skipped",
       "\x01" + Bytes<std::int32_t>(4) + Entry(300, 9, 9, 9) + Entry(-1, 9, 9, 9) +
           Entry(3, 1, 2, 3) + Entry(0x7FFFFFFF, 9, 9, 9) + Bytes<std::int32_t>(3) +
           Entry(1000, 9, 9, 9) + Entry(-400, 9, 9, 9) + Entry(11, 4, 5, 6) + tail,
       {1, 2, 3}, {4, 5, 6}, 90},
      {"huge character count", "\x01" + Bytes<std::int32_t>(0x7FFFFFFF) + Entry(3, 1, 2, 3),
       {1, 2, 3}, {0, 0, 0}, 100},
      {"huge vehicle count",
       "\x01" + Bytes<std::int32_t>(0) + Bytes<std::int32_t>(2000000000) + Entry(11, 4, 5, 6),
       {0, 0, 0}, {4, 5, 6}, 100},
      {"negative counts", "\x01" + Bytes<std::int32_t>(-5) + Bytes<std::int32_t>(-1) + tail,
       {0, 0, 0}, {0, 0, 0}, 90},
      {"cut inside an entry", "\x01" + Bytes<std::int32_t>(2) + Entry(3, 1, 2, 3) + "\x05\x00",
       {1, 2, 3}, {0, 0, 0}, 100},
      {"version byte only", "\x01", {0, 0, 0}, {0, 0, 0}, 100},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    auto settings = std::make_unique<Settings>();
    std::memset(settings.get(), 0x7F, sizeof(Settings));  // nothing left from before
    ASSERT_TRUE(ParseSettings(test.bytes, settings.get()));
    EXPECT_EQ(settings->character_offsets[3].x, test.character_3.x);
    EXPECT_EQ(settings->character_offsets[3].z, test.character_3.z);
    EXPECT_EQ(settings->vehicle_offsets[11].y, test.vehicle_11.y);
    EXPECT_EQ(settings->character_offsets[299].x, 0);
    EXPECT_EQ(settings->vehicle_offsets[999].z, 0);
    EXPECT_EQ(settings->field_of_view, test.field_of_view);
  }
}

TEST(SettingsFileTest, EveryCutOfAFileReadsWithoutFault) {
  auto full = Defaults();
  for (int i = 0; i < 5; ++i) full->character_offsets[i * 50] = {0.01f * i, 0.02f, -0.03f};
  for (int i = 0; i < 5; ++i) full->vehicle_offsets[i * 150] = {0.04f, 0.05f * i, 0.06f};
  full->sensitivity = 3;
  const std::string bytes = SerializeSettings(*full);
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    auto settings = std::make_unique<Settings>();
    const bool read = ParseSettings(bytes.substr(0, length), settings.get());
    EXPECT_EQ(read, length > 0) << length;
    if (length == bytes.size()) {
      EXPECT_EQ(SerializeSettings(*settings), bytes);
    }
  }
  std::string version2 = bytes;
  version2[0] = 2;
  auto settings = std::make_unique<Settings>();
  EXPECT_FALSE(ParseSettings(version2, settings.get()));
}

TEST(SettingsFileTest, LoadingReplacesAMissingOrForeignFileWithDefaults) {
  const std::string path = "C:\\Games\\GTA San Andreas\\Vantor.cfg";
  auto custom = Defaults();
  custom->character_offsets[0] = {0.1f, 0.1f, 0.1f};
  const std::string written = SerializeSettings(*custom);
  std::string version2 = written;
  version2[0] = 2;
  struct Case {
    const char* name;
    bool exists;
    std::string contents;
    float expected_x;
  };
  const Case cases[] = {{"missing", false, "", 0},
                        {"version 2", true, version2, 0},
                        {"empty", true, "", 0},
                        {"version 1", true, written, 0.1f}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    testing::FakeGame game;
    if (test.exists) game.files[path] = test.contents;
    auto settings = std::make_unique<Settings>();
    LoadSettingsFile(game, settings.get());
    EXPECT_EQ(settings->character_offsets[0].x, test.expected_x);
    EXPECT_EQ(settings->near_clip, 0.03f);
    const bool kept = test.expected_x != 0;
    EXPECT_EQ(game.files.at(path), kept ? written : SerializeSettings(*Defaults()));
    EXPECT_EQ(game.files.size(), 1u);
  }
}

TEST(SettingsFileTest, AFailedSaveLeavesTheOldFileWhole) {
  const std::string path = "C:\\Games\\GTA San Andreas\\Vantor.cfg";
  auto settings = Defaults();
  settings->vehicle_offsets[11] = {0, 0, 0.2f};
  for (const bool write_fails : {true, false}) {
    testing::FakeGame game;
    game.files[path] = "old";
    if (write_fails) game.unwritable.insert(path + ".tmp");
    game.replace_fails = !write_fails;
    EXPECT_FALSE(SaveSettingsFile(game, *settings));
    EXPECT_EQ(game.files.at(path), "old");
    EXPECT_EQ(game.files.size(), 1u);  // no temporary file left behind
  }
  testing::FakeGame game;
  game.files[path] = "old";
  EXPECT_TRUE(SaveSettingsFile(game, *settings));
  EXPECT_EQ(game.files.at(path), SerializeSettings(*settings));
  EXPECT_EQ(game.files.size(), 1u);
}

}  // namespace
}  // namespace vantor
