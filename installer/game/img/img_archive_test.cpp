#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "installer/game/img/archive_seal.h"
#include "installer/game/img/compressor.h"
#include "installer/game/img/img_writer.h"
#include "installer/game/img/sa_archive.h"
#include "installer/game/img/vc_archive.h"
#include "installer/game/testing/game_fixture.h"
#include "installer/platform/fake/memory_file_system.h"
#include "installer/util/path.h"

namespace quillon::img {
namespace {

using gametest::FixtureEntry;
using gametest::Pattern;
using gametest::ReaderView;
using gametest::SaArchiveBytes;

constexpr const char* kPath = "C:\\game\\models\\gta3.img";
constexpr const char* kOther = "C:\\game\\models\\cutscene.img";

TEST(CompressorTest, PicksTheSmallestGapStrictlyLargerThanTheNeed) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> extents;  // offset, size
    std::uint32_t need;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"no extents: the end", {}, 3, 100},
      {"exact fit passed over", {{10, 5}, {17, 3}, {30, 5}}, 2, 20},
      {"smallest larger gap", {{10, 5}, {25, 5}, {34, 6}}, 3, 30},
      {"equal gaps: the lowest", {{10, 2}, {16, 2}, {22, 2}}, 3, 12},
      {"order of adding does not matter", {{22, 2}, {10, 2}, {16, 2}}, 3, 12},
      {"nothing large enough: the end", {{10, 2}, {13, 2}}, 1, 100},
      {"an extent inside another frees nothing", {{10, 10}, {12, 2}, {40, 1}}, 3, 20},
      {"overlapping extents leave no gap", {{10, 10}, {15, 10}, {26, 1}}, 0, 25},
      {"space before the first extent is never offered", {{50, 1}}, 3, 100},
  };
  for (const Case& c : cases) {
    TCompressor finder;
    for (auto [offset, size] : c.extents) finder.AddBlock(offset, size);
    EXPECT_EQ(finder.FindFreeBlock(c.need, 100), c.expected) << c.what;
  }
}

class SaArchiveTest : public ::testing::Test {
 protected:
  void Put(const std::string& path, const std::string& bytes) {
    fs_.WriteWholeFile(path, bytes);
  }
  std::string Bytes(const std::string& path = kPath) { return *fs_.ReadWholeFile(path); }
  void Open(const std::string& path = kPath) {
    ASSERT_EQ(fs_.Open(path, OpenMode::kReadWrite, &file_), err::kSuccess);
    archive_ = std::make_unique<SaArchive>(*file_, path);
    Status s = archive_->Load();
    ASSERT_TRUE(s.ok()) << s.message();
  }
  static DataSource From(const std::string& data) {
    auto at = std::make_shared<std::size_t>(0);
    return [data, at](std::uint8_t* out, std::size_t n) {
      std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(*at), n, out);
      *at += n;
      return Status::Ok();
    };
  }

  MemoryFileSystem fs_;
  std::unique_ptr<File> file_;
  std::unique_ptr<SaArchive> archive_;
};

TEST_F(SaArchiveTest, NewFileWithRoomGoesToTheFinderPlaceAndGrowsTheDirectory) {
  // Directory ends at 8 + 64; data from sector 1. Gap of 3 sectors between a and b.
  Put(kPath, SaArchiveBytes({{"a.dff", 1, Pattern(2048, 'a')}, {"b.dff", 5, Pattern(4096, 'b')}}));
  Open();
  const std::string data = Pattern(3000, 'n');  // two sectors: fits the 3-sector gap
  ASSERT_TRUE(WriteNewFile(*archive_, "new.txd", data.size(), From(data)).ok());
  file_.reset();
  const auto view = ReaderView(Bytes());
  ASSERT_EQ(view.size(), 3u);
  EXPECT_EQ(view[2].first, "new.txd");
  EXPECT_EQ(view[2].second, data + std::string(4096 - 3000, '\0'));
  EXPECT_EQ(Bytes().substr(8 + 64, 32).substr(0, 4), std::string("\x02\0\0\0", 4));
  EXPECT_EQ(Bytes().size(), 7u * 2048);  // nothing appended
}

TEST_F(SaArchiveTest, NewFileWithoutRoomMovesTheLowestBlockWhichKeepsItsBytes) {
  // 63 entries end the directory at 2024: 24 bytes before sector 1, less than one entry.
  std::vector<FixtureEntry> entries;
  for (int i = 0; i < 63; ++i) {
    entries.push_back({"e" + std::to_string(i), static_cast<std::uint32_t>(1 + i),
                       Pattern(2048, static_cast<char>(i))});
  }
  Put(kPath, SaArchiveBytes(entries));
  const auto before = ReaderView(Bytes());
  Open();
  const std::string data = Pattern(100, 'z');
  ASSERT_TRUE(WriteNewFile(*archive_, "added.dff", data.size(), From(data)).ok());
  file_.reset();
  const std::string after_bytes = Bytes();
  const auto after = ReaderView(after_bytes);
  ASSERT_EQ(after.size(), 64u);
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]) << i;
  // e0 moved to the old end (sector 64), the new file after it.
  EXPECT_EQ(LoadU32(reinterpret_cast<const std::uint8_t*>(after_bytes.data()) + 8), 64u);
  EXPECT_EQ(after[63].second.substr(0, 100), data);
  EXPECT_EQ(after_bytes.size(), 66u * 2048);
}

TEST_F(SaArchiveTest, ReplacementInGta3ImgAppendsElsewhereItFillsTheSmallestLargerGap) {
  const std::vector<FixtureEntry> entries = {{"a.dff", 1, Pattern(2048, 'a')},
                                             {"b.dff", 4, Pattern(2048, 'b')},
                                             {"c.dff", 6, Pattern(2048, 'c')},
                                             {"radar01.ipl", 7, Pattern(2048, 'r')}};
  for (const char* archive_path : {kPath, kOther}) {
    const std::string path = archive_path;
    Put(path, SaArchiveBytes(entries));
    Open(path);
    const std::string data = Pattern(2048, 'x');
    ASSERT_TRUE(ReplaseFile(*archive_, 2, path::FileName(path), "C.DFF", data.size(), From(data)).ok());
    ASSERT_TRUE(ReplaseFile(*archive_, 3, path::FileName(path), "radar01.ipl", data.size(), From(data)).ok());
    file_.reset();
    const std::string bytes = Bytes(path);
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // Gaps: 2 sectors after a, 1 after b (an exact fit, passed over); radar files append.
    EXPECT_EQ(LoadU32(p + 8 + 2 * 32), path == kPath ? 8u : 2u) << path;
    EXPECT_EQ(LoadU32(p + 8 + 3 * 32), path == kPath ? 9u : 8u) << path;
    EXPECT_EQ(ReaderView(bytes)[2], std::make_pair(std::string("C.DFF"), data));
  }
}

TEST_F(SaArchiveTest, NamesMatchIgnoringAsciiCase) {
  Put(kPath, SaArchiveBytes({{"Infernus.DFF", 1, Pattern(10, 'i')}, {"infernus.dff", 2, "x"}}));
  Open();
  EXPECT_EQ(archive_->FindIgnoreCase("INFERNUS.dff"), 0);
  EXPECT_EQ(archive_->FindExact("infernus.dff"), 1);
  EXPECT_EQ(archive_->FindIgnoreCase("infernus"), -1);
}

TEST_F(SaArchiveTest, DamagedArchivesAreRefusedBeforeAnythingIsWritten) {
  const std::string good = SaArchiveBytes({{"a.dff", 1, Pattern(2048, 'a')}, {"b.dff", 2, Pattern(4096, 'b')}});
  std::vector<std::pair<std::string, std::string>> cases;
  // Every truncation that loses directory bytes or whole sectors of data.
  for (std::size_t n = 0; n < 8 + 64; ++n) cases.push_back({"cut at " + std::to_string(n), good.substr(0, n)});
  cases.push_back({"last sector missing", good.substr(0, 3 * 2048)});
  std::string huge_count = good;
  huge_count[4] = '\xff';
  huge_count[7] = '\x7f';
  cases.push_back({"count past the end", huge_count});
  std::string outside = good;
  outside[8 + 32] = 40;  // b at sector 40
  cases.push_back({"entry outside the file", outside});
  std::string in_directory = good;
  in_directory[8] = 0;  // a at sector 0: over header and directory
  cases.push_back({"entry over the directory", in_directory});

  for (const auto& [what, bytes] : cases) {
    Put(kPath, bytes);
    std::unique_ptr<File> file;
    ASSERT_EQ(fs_.Open(kPath, OpenMode::kReadWrite, &file), err::kSuccess);
    SaArchive archive(*file, "the archive");
    const Status s = archive.Load();
    EXPECT_FALSE(s.ok()) << what;
    EXPECT_NE(s.message().find("the archive"), std::string::npos) << what;
    file.reset();
    EXPECT_EQ(Bytes(), bytes) << what;
    EXPECT_FALSE(WriteMetka(fs_, kPath)) << what;
    EXPECT_EQ(Bytes(), bytes) << what;
  }
  // A partial last sector is still readable (zeros past the end).
  Put(kPath, good.substr(0, 3 * 2048 + 10));
  Open();
  std::string got;
  ASSERT_TRUE(archive_->ReadData(archive_->entries()[1], [&](const std::uint8_t* d, std::size_t n) {
    got.append(reinterpret_cast<const char*>(d), n);
    return Status::Ok();
  }).ok());
  EXPECT_EQ(got, Pattern(4096, 'b').substr(0, 2048 + 10) + std::string(2038, '\0'));
}

TEST_F(SaArchiveTest, EmptyEntriesNeverOpenAGapOverTheHeader) {
  // An entry without data at sector 0 would, as an extent, offer sectors 0..4.
  Put(kPath, SaArchiveBytes({{"empty", 0, "", 0}, {"b.dff", 5, Pattern(2048, 'b')}}));
  Open();
  const std::string data = Pattern(100, 'n');
  ASSERT_TRUE(WriteNewFile(*archive_, "n.dff", data.size(), From(data)).ok());
  file_.reset();
  const auto view = ReaderView(Bytes());
  ASSERT_EQ(view.size(), 3u);
  EXPECT_EQ(Bytes().substr(0, 4), "VER2");
  EXPECT_EQ(view[2].second.substr(0, 100), data);
}

TEST_F(SaArchiveTest, TheMarkerIsAddedOnce) {
  Put(kPath, SaArchiveBytes({{"a.dff", 1, Pattern(2048, 'a')}}));
  EXPECT_TRUE(WriteMetka(fs_, kPath));
  const std::string once = Bytes();
  const auto view = ReaderView(once);
  ASSERT_EQ(view.size(), 2u);
  EXPECT_EQ(view[1], std::make_pair(std::string("hvn.dff"), std::string(2048, '\0')));
  EXPECT_EQ(once.size(), 3u * 2048);
  EXPECT_FALSE(WriteMetka(fs_, kPath));
  EXPECT_EQ(Bytes(), once);
  EXPECT_FALSE(WriteMetka(fs_, "C:\\game\\missing.img"));
}

TEST_F(SaArchiveTest, UnalignedArchiveAppendsAfterItsPartialLastSector) {
  std::string bytes = SaArchiveBytes({{"a.dff", 1, Pattern(2048, 'a')}, {"b.dff", 2, Pattern(2048, 'b')}});
  bytes.resize(2 * 2048 + 100);  // b's sector is partial
  Put(kPath, bytes);
  Open();
  const std::string data = Pattern(10, 'n');
  ASSERT_TRUE(WriteNewFile(*archive_, "n.dff", data.size(), From(data)).ok());
  file_.reset();
  const auto view = ReaderView(Bytes());
  ASSERT_EQ(view.size(), 3u);
  EXPECT_EQ(view[1].second.substr(0, 100), Pattern(2048, 'b').substr(0, 100));
  EXPECT_EQ(view[2].second.substr(0, 10), data);
}

// A separate directory file names blocks of the data file; one that names bytes the data file
// does not hold is refused, and neither file is touched.
// Any number of drops rewrites the directory once, from the first slot that changes: the slots
// before it and those after the new last entry keep their bytes, and an entry added afterwards
// lands after the survivors.
TEST_F(SaArchiveTest, DropsRewriteTheDirectoryOnceFromTheFirstChangedSlot) {
  std::vector<FixtureEntry> entries;
  for (int i = 0; i < 40; ++i) {
    entries.push_back({"e" + std::to_string(i) + ".dff", static_cast<std::uint32_t>(1 + i),
                       Pattern(100, static_cast<char>('A' + i))});
  }
  const struct {
    const char* what;
    std::vector<int> drops;  // indexes at the time of each drop
  } cases[] = {
      {"one in the middle", {20}},
      {"the last entry", {39}},
      {"descending, then ascending", {30, 10, 10, 11, 35}},
      {"every entry", std::vector<int>(40, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string original = SaArchiveBytes(entries);
    Put(kPath, original);
    Open();
    auto expected = ReaderView(original);
    for (int index : c.drops) {
      archive_->DropEntry(static_cast<std::size_t>(index));
      expected.erase(expected.begin() + index);
    }
    EXPECT_TRUE(ReaderView(Bytes()) == ReaderView(original));  // nothing written yet
    ASSERT_TRUE(archive_->WriteDrops().ok());
    ASSERT_FALSE(archive_->HasDrops());
    const std::size_t first = static_cast<std::size_t>(*std::min_element(c.drops.begin(), c.drops.end()));
    const std::size_t left = entries.size() - c.drops.size();
    EXPECT_EQ(archive_->bytes_written(), kHeaderSize + kEntrySize * (left - std::min(first, left)));
    const std::string after = Bytes();
    EXPECT_TRUE(ReaderView(after) == expected);
    EXPECT_EQ(after.substr(8, kEntrySize * first), original.substr(8, kEntrySize * first));
    const std::size_t tail = kHeaderSize + kEntrySize * left;
    EXPECT_EQ(after.substr(tail), original.substr(tail));
    EXPECT_TRUE(archive_->WriteDrops().ok());  // nothing pending: nothing written
    EXPECT_EQ(archive_->bytes_written(), kHeaderSize + kEntrySize * (left - std::min(first, left)));

    if (left > 0) {
      archive_->DropEntry(0);
      expected.erase(expected.begin());
    }
    ASSERT_TRUE(WriteNewFile(*archive_, "new.dff", 10, From(Pattern(10, 'n'))).ok());
    const auto view = ReaderView(Bytes());
    ASSERT_EQ(view.size(), expected.size() + 1);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), view.begin()));
    EXPECT_EQ(view.back().first, "new.dff");
    file_.reset();
  }
}

TEST(VcArchiveTest, DamagedDirectoriesAreRefusedWithBothFilesUnchanged) {
  auto directory = [](std::vector<Entry> entries) {
    std::string dir;
    for (const Entry& e : entries) {
      std::uint8_t packed[kEntrySize];
      PackEntry(e, packed);
      dir.append(reinterpret_cast<const char*>(packed), sizeof packed);
    }
    return dir;
  };
  const std::string data = Pattern(3 * 2048 + 5, 'd');
  const struct {
    const char* what;
    std::string dir;
  } cases[] = {
      {"block past the data's end", directory({{0, 1, "a.dff"}, {3, 2, "b.dff"}})},
      {"block starting past the end", directory({{9, 1, "a.dff"}})},
      {"offset and size that wrap in 32 bits", directory({{0xFFFFFFFFu, 2, "a.dff"}})},
      {"a damaged entry after good ones",
       directory({{0, 1, "a.dff"}, {1, 1, "b.dff"}, {2, 0xFFFFFFF0u, "c.dff"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem fs;
    fs.WriteWholeFile("C:\\vc\\gta3.img", data);
    fs.WriteWholeFile("C:\\vc\\gta3.dir", c.dir);
    {
      std::unique_ptr<File> data_file, dir_file;
      ASSERT_EQ(fs.Open("C:\\vc\\gta3.img", OpenMode::kReadWrite, &data_file), 0u);
      ASSERT_EQ(fs.Open("C:\\vc\\gta3.dir", OpenMode::kReadWrite, &dir_file), 0u);
      VcArchive archive(*data_file, *dir_file, "the Vice City archive");
      const Status s = archive.Load();
      EXPECT_TRUE(s.IsCorruption()) << s.message();
      EXPECT_NE(s.message().find("the Vice City archive"), std::string::npos) << s.message();
    }
    EXPECT_EQ(*fs.ReadWholeFile("C:\\vc\\gta3.img"), data);
    EXPECT_EQ(*fs.ReadWholeFile("C:\\vc\\gta3.dir"), c.dir);
  }
}

// The seal an uninstaller keeps for an archive is read back only when every field is there and
// consistent; anything else leaves the caller's seal as it was.
TEST(ArchiveSealTest, OnlyWholeConsistentSealsAreRead) {
  ArchiveSeal written;
  written.sealed = true;
  written.original_length = 0x1'0000'0800u;  // past 4 GiB: both halves of each length count
  written.sealed_length = 0x1'0000'1000u;
  written.hashed_prefix = 0x1000;
  written.digest[0] = 0x5A;
  written.digest[15] = 0xA5;
  std::vector<std::uint8_t> packed(ArchiveSeal::kSize);
  written.Pack(packed.data());
  ArchiveSeal read;
  ASSERT_TRUE(ArchiveSeal::Parse(packed, &read));
  EXPECT_EQ(read, written);

  auto changed = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> bytes = packed;
    bytes[at] = value;
    return bytes;
  };
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"cut inside the digest", {packed.begin(), packed.end() - 1}},
      {"cut inside a length", {packed.begin(), packed.begin() + 10}},
      {"one byte too many", [&] { auto b = packed; b.push_back(0); return b; }()},
      {"a state other than sealed or not", changed(0, 2)},
      {"a state with high bits", changed(3, 0x80)},
      {"a hashed prefix longer than the sealed file", changed(27, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ArchiveSeal kept = written;
    EXPECT_FALSE(ArchiveSeal::Parse(ByteReader(c.bytes), &kept));
    EXPECT_EQ(kept, written);
  }
}

TEST(VcArchiveTest, DropsAreWrittenAtOnceAndCutTheDirectoryFile) {
  MemoryFileSystem fs;
  std::string dir;
  for (auto [name, offset] : {std::pair{"a.dff", 0u}, {"b.dff", 1u}, {"a.dff", 2u}, {"c.dff", 3u}}) {
    std::uint8_t entry[kEntrySize];
    PackEntry({offset, 1, name}, entry);
    dir.append(reinterpret_cast<const char*>(entry), sizeof entry);
  }
  fs.WriteWholeFile("C:\\vc\\gta3.img", Pattern(4 * 2048, 'd'));
  fs.WriteWholeFile("C:\\vc\\gta3.dir", dir);
  EXPECT_EQ(DirectoryPathOf("C:\\vc\\gta3.img"), "C:\\vc\\gta3.dir");
  std::unique_ptr<File> data, directory;
  ASSERT_EQ(fs.Open("C:\\vc\\gta3.img", OpenMode::kReadWrite, &data), 0u);
  ASSERT_EQ(fs.Open("C:\\vc\\gta3.dir", OpenMode::kReadWrite, &directory), 0u);
  VcArchive archive(*data, *directory, "vc");
  ASSERT_TRUE(archive.Load().ok());
  ASSERT_EQ(archive.FindLastExact("a.dff"), 2);
  archive.DropEntry(2);
  archive.DropEntry(0);
  EXPECT_EQ(*fs.ReadWholeFile("C:\\vc\\gta3.dir"), dir);  // nothing written before WriteDrops
  ASSERT_TRUE(archive.WriteDrops().ok());
  directory.reset();
  EXPECT_EQ(*fs.ReadWholeFile("C:\\vc\\gta3.dir"), dir.substr(32, 32) + dir.substr(96));
}

}  // namespace
}  // namespace quillon::img
