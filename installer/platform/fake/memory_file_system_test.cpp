#include "installer/platform/fake/memory_file_system.h"

#include <gtest/gtest.h>

#include <functional>

namespace quillon {
namespace {

ErrorCode WriteFile(FileSystem& fs, const std::string& path, std::string_view bytes) {
  std::unique_ptr<File> file;
  if (ErrorCode e = fs.Open(path, OpenMode::kCreate, &file); e != err::kSuccess) return e;
  return file->Write(bytes.data(), bytes.size());
}

std::vector<std::string> Names(FileSystem& fs, const std::string& folder) {
  std::vector<DirEntry> entries;
  EXPECT_EQ(fs.List(folder, &entries), err::kSuccess);
  std::vector<std::string> names;
  for (const DirEntry& e : entries) names.push_back(e.name);
  return names;
}

TEST(MemoryFileSystem, NamesIgnoreCaseKeepSpellingAndListInCreationOrder) {
  MemoryFileSystem fs;
  ASSERT_EQ(fs.CreateDirectory("C:\\Games"), err::kSuccess);
  ASSERT_EQ(fs.CreateDirectory("c:/GAMES/Gta"), err::kSuccess);
  EXPECT_EQ(fs.CreateDirectory("C:\\games\\GTA\\"), err::kAlreadyExists);
  ASSERT_EQ(WriteFile(fs, "C:\\GAMES\\gta\\Zeta.txt", "z"), err::kSuccess);
  ASSERT_EQ(WriteFile(fs, "C:\\GAMES\\gta\\alpha.txt", "a"), err::kSuccess);
  ASSERT_EQ(WriteFile(fs, "c:\\games\\GTA\\ZETA.TXT", "zz"), err::kSuccess);

  EXPECT_EQ(Names(fs, "C:\\Games\\Gta"), (std::vector<std::string>{"Zeta.txt", "alpha.txt"}));
  EXPECT_EQ(fs.ReadWholeFile("c:\\games\\gta\\zeta.txt"), "zz");

  ASSERT_EQ(fs.SetCurrentDirectory("c:\\GAMES\\gta\\."), err::kSuccess);
  EXPECT_EQ(fs.CurrentDirectory(), "C:\\Games\\Gta");
  EXPECT_EQ(fs.ReadWholeFile("..\\GTA\\Alpha.txt"), "a");
  EXPECT_TRUE(fs.FileExists("\\games\\gta\\alpha.txt"));

  ASSERT_EQ(fs.Rename("alpha.txt", "ALPHA.txt"), err::kSuccess);  // spelling only
  EXPECT_EQ(Names(fs, "."), (std::vector<std::string>{"Zeta.txt", "ALPHA.txt"}));
}

TEST(MemoryFileSystem, FailuresUseWindowsCodes) {
  MemoryFileSystem fs;
  ASSERT_EQ(fs.WriteWholeFile("C:\\game\\data\\x.dat", "x"), err::kSuccess);
  std::unique_ptr<File> file;
  const struct {
    const char* what;
    std::function<ErrorCode()> op;
    ErrorCode expected;
  } cases[] = {
      {"open missing file", [&] { return fs.Open("C:\\game\\y", OpenMode::kRead, &file); },
       err::kFileNotFound},
      {"open in missing folder",
       [&] { return fs.Open("C:\\none\\y", OpenMode::kCreate, &file); }, err::kPathNotFound},
      {"open a folder", [&] { return fs.Open("C:\\game", OpenMode::kRead, &file); },
       err::kAccessDenied},
      {"missing drive", [&] { return fs.CreateDirectory("D:\\x"); }, err::kPathNotFound},
      {"invalid name", [&] { return fs.CreateDirectory("C:\\a?b"); }, err::kInvalidName},
      {"folder in missing folder", [&] { return fs.CreateDirectory("C:\\a\\b"); },
       err::kPathNotFound},
      {"delete missing", [&] { return fs.DeleteFile("C:\\game\\y"); }, err::kFileNotFound},
      {"delete a folder", [&] { return fs.DeleteFile("C:\\game"); }, err::kAccessDenied},
      {"remove non-empty", [&] { return fs.RemoveDirectory("C:\\game"); }, err::kDirNotEmpty},
      {"remove a file", [&] { return fs.RemoveDirectory("C:\\game\\data\\x.dat"); },
       err::kDirectory},
      {"list a file", [&] { return fs.List("C:\\game\\data\\x.dat", nullptr); },
       err::kDirectory},
      {"rename onto existing", [&] { return fs.Rename("C:\\game\\data\\x.dat", "C:\\game\\data"); },
       err::kAlreadyExists},
      {"rename into itself", [&] { return fs.Rename("C:\\game", "C:\\game\\data\\g"); },
       err::kInvalidParameter},
      {"tree missing", [&] { return fs.DeleteTree("C:\\nothing"); }, err::kFileNotFound},
  };
  const TreeSnapshot before = fs.Snapshot();
  for (const auto& c : cases) EXPECT_EQ(c.op(), c.expected) << c.what;
  EXPECT_EQ(fs.Snapshot(), before);
}

TEST(MemoryFileSystem, ReadOnlyRefusesWritesAndDeletesUntilCleared) {
  MemoryFileSystem fs;
  ASSERT_EQ(fs.WriteWholeFile("C:\\g\\ro.txt", "keep"), err::kSuccess);
  ASSERT_EQ(fs.SetAttributes("C:\\g\\ro.txt", attr::kReadOnly), err::kSuccess);
  std::uint32_t attributes = 0;
  ASSERT_EQ(fs.GetAttributes("C:\\G\\RO.TXT", &attributes), err::kSuccess);
  EXPECT_EQ(attributes, attr::kReadOnly);

  std::unique_ptr<File> file;
  EXPECT_EQ(fs.Open("C:\\g\\ro.txt", OpenMode::kReadWrite, &file), err::kAccessDenied);
  EXPECT_EQ(fs.Open("C:\\g\\ro.txt", OpenMode::kCreate, &file), err::kAccessDenied);
  EXPECT_EQ(fs.DeleteFile("C:\\g\\ro.txt"), err::kAccessDenied);
  ASSERT_EQ(fs.Open("C:\\g\\ro.txt", OpenMode::kRead, &file), err::kSuccess);
  EXPECT_EQ(file->Write("x", 1), err::kAccessDenied);  // a read handle refuses writes too
  EXPECT_EQ(fs.ReadWholeFile("C:\\g\\ro.txt"), "keep");

  ASSERT_EQ(fs.SetAttributes("C:\\g\\ro.txt", attr::kNormal), err::kSuccess);
  ASSERT_EQ(fs.GetAttributes("C:\\g\\ro.txt", &attributes), err::kSuccess);
  EXPECT_EQ(attributes, attr::kNormal);
  EXPECT_EQ(fs.DeleteFile("C:\\g\\ro.txt"), err::kSuccess);
}

TEST(MemoryFileSystem, FileReadsSeeksTruncatesAndExtendsWithZeros) {
  MemoryFileSystem fs;
  std::unique_ptr<File> file;
  ASSERT_EQ(fs.Open("C:\\f.bin", OpenMode::kCreate, &file), err::kSuccess);
  ASSERT_EQ(file->Write("abcdef", 6), err::kSuccess);
  ASSERT_EQ(file->Seek(8), err::kSuccess);
  ASSERT_EQ(file->Write("Z", 1), err::kSuccess);
  EXPECT_EQ(fs.ReadWholeFile("C:\\f.bin"), std::string("abcdef\0\0Z", 9));
  ASSERT_EQ(file->Truncate(3), err::kSuccess);
  EXPECT_EQ(file->Position(), 9u);
  ASSERT_EQ(file->Seek(1), err::kSuccess);
  char buffer[8];
  std::size_t got = 0;
  ASSERT_EQ(file->Read(buffer, sizeof buffer, &got), err::kSuccess);
  EXPECT_EQ(std::string(buffer, got), "bc");
  ASSERT_EQ(file->Read(buffer, sizeof buffer, &got), err::kSuccess);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(file->Seek(~0ull), err::kNegativeSeek);
  file.reset();

  // kOverwrite keeps the bytes until they are written over, and makes a missing file.
  ASSERT_EQ(fs.Open("C:\\f.bin", OpenMode::kOverwrite, &file), err::kSuccess);
  ASSERT_EQ(file->Write("X", 1), err::kSuccess);
  EXPECT_EQ(fs.ReadWholeFile("C:\\f.bin"), "Xbc");
  ASSERT_EQ(fs.Open("C:\\new.bin", OpenMode::kOverwrite, &file), err::kSuccess);
  EXPECT_EQ(fs.ReadWholeFile("C:\\new.bin"), "");
}

// Writes chunks of 1..5 bytes over two files, stopping at the first failure.
ErrorCode WriteChunks(FileSystem& fs) {
  std::unique_ptr<File> a;
  std::unique_ptr<File> b;
  if (ErrorCode e = fs.Open("C:\\a", OpenMode::kCreate, &a); e != err::kSuccess) return e;
  if (ErrorCode e = fs.Open("C:\\b", OpenMode::kCreate, &b); e != err::kSuccess) return e;
  const std::string data = "123456789012345";
  std::size_t offset = 0;
  for (std::size_t size = 1; size <= 5; ++size) {
    File& target = size % 2 == 1 ? *a : *b;
    if (ErrorCode e = target.Write(data.data() + offset, size); e != err::kSuccess) return e;
    offset += size;
  }
  return err::kSuccess;
}

TEST(MemoryFileSystem, FailsTheNthWriteOnlyAndWritesNothingOfIt) {
  MemoryFileSystem probe;
  ASSERT_EQ(WriteChunks(probe), err::kSuccess);
  const std::uint64_t calls = probe.write_calls();
  ASSERT_EQ(calls, 5u);
  for (std::uint64_t n = 1; n <= calls; ++n) {
    MemoryFileSystem fs;
    fs.FailWriteAt(n, err::kDiskFull);
    EXPECT_EQ(WriteChunks(fs), err::kDiskFull) << n;
    EXPECT_EQ(fs.write_calls(), n);
    EXPECT_EQ(fs.UsedBytes(), (n - 1) * n / 2) << n;  // chunks 1..n-1 only
    std::unique_ptr<File> file;
    ASSERT_EQ(fs.Open("C:\\a", OpenMode::kReadWrite, &file), err::kSuccess);
    EXPECT_EQ(file->Write("x", 1), err::kSuccess) << "later writes work again";
  }
  probe.ResetCounters();
  probe.FailOpenAt(2, err::kSharingViolation);
  EXPECT_EQ(WriteChunks(probe), err::kSharingViolation);
  EXPECT_EQ(probe.open_calls(), 2u);
}

TEST(MemoryFileSystem, CapacityTurnsGrowthIntoDiskFull) {
  MemoryFileSystem fs;
  fs.SetCapacity(10);
  std::unique_ptr<File> file;
  ASSERT_EQ(fs.Open("C:\\big", OpenMode::kCreate, &file), err::kSuccess);
  ASSERT_EQ(file->Write("12345678", 8), err::kSuccess);
  EXPECT_EQ(file->Write("abcde", 5), err::kDiskFull);
  EXPECT_EQ(fs.ReadWholeFile("C:\\big"), "12345678");
  EXPECT_EQ(file->Position(), 8u);
  ASSERT_EQ(file->Seek(0), err::kSuccess);
  EXPECT_EQ(file->Write("ABCD", 4), err::kSuccess) << "overwriting needs no room";
  ASSERT_EQ(file->Seek(8), err::kSuccess);
  EXPECT_EQ(file->Write("!!", 2), err::kSuccess);
  EXPECT_EQ(file->Write("?", 1), err::kDiskFull);
  EXPECT_EQ(file->Truncate(11), err::kDiskFull);
  EXPECT_EQ(WriteFile(fs, "C:\\other", "x"), err::kDiskFull);
  file.reset();
  ASSERT_EQ(fs.DeleteFile("C:\\big"), err::kSuccess);
  EXPECT_EQ(WriteFile(fs, "C:\\other", "0123456789"), err::kSuccess);
}

TEST(MemoryFileSystem, LockedPathsRefuseOpenDeleteRenameAndNewFolders) {
  for (ErrorCode code : {err::kSharingViolation, err::kLockViolation}) {
    MemoryFileSystem fs;
    ASSERT_EQ(fs.WriteWholeFile("C:\\game\\models\\gta3.img", "img"), err::kSuccess);
    fs.Lock("c:/GAME/Models/GTA3.IMG", code);
    std::unique_ptr<File> file;
    EXPECT_EQ(fs.Open("C:\\game\\models\\gta3.img", OpenMode::kRead, &file), code);
    EXPECT_EQ(fs.Open("C:\\game\\models\\gta3.img", OpenMode::kCreate, &file), code);
    EXPECT_EQ(fs.DeleteFile("C:\\game\\models\\gta3.img"), code);
    EXPECT_EQ(fs.Rename("C:\\game\\models\\gta3.img", "C:\\game\\x.img"), code);
    EXPECT_EQ(fs.Rename("C:\\game\\models", "C:\\game\\m2"), code) << "a folder holding it";
    EXPECT_EQ(fs.DeleteTree("C:\\game"), code);
    EXPECT_EQ(fs.ReadWholeFile("C:\\game\\models\\gta3.img"), "img");
    fs.Unlock("C:\\game\\models\\gta3.img");
    EXPECT_EQ(fs.Open("C:\\game\\models\\gta3.img", OpenMode::kReadWrite, &file), err::kSuccess);
    fs.Lock("C:\\game\\new", code);
    EXPECT_EQ(fs.CreateDirectory("C:\\game\\new"), code);
    EXPECT_FALSE(fs.DirectoryExists("C:\\game\\new"));
  }
}

TEST(MemoryFileSystem, SnapshotsCompareTreesIgnoringSpelling) {
  MemoryFileSystem a;
  ASSERT_EQ(a.WriteWholeFile("C:\\Game\\Data\\x.dat", "one"), err::kSuccess);
  ASSERT_EQ(a.MakeDirectories("C:\\Game\\Empty"), err::kSuccess);
  MemoryFileSystem b;
  ASSERT_EQ(b.MakeDirectories("C:\\GAME\\empty"), err::kSuccess);
  ASSERT_EQ(b.WriteWholeFile("C:\\game\\DATA\\X.DAT", "one"), err::kSuccess);
  EXPECT_EQ(a.Snapshot(), b.Snapshot());
  EXPECT_EQ(a.Snapshot("C:\\game").files.count("data\\x.dat"), 1u);

  ASSERT_EQ(b.RemoveDirectory("C:\\game\\empty"), err::kSuccess);
  EXPECT_NE(a.Snapshot(), b.Snapshot()) << "an empty folder counts";
  ASSERT_EQ(b.MakeDirectories("C:\\game\\empty"), err::kSuccess);
  ASSERT_EQ(b.WriteWholeFile("C:\\game\\data\\x.dat", "One"), err::kSuccess);
  EXPECT_NE(a.Snapshot(), b.Snapshot()) << "contents count";

  // The same tree under another root compares equal relative to it.
  MemoryFileSystem c;
  c.AddDrive('d');
  ASSERT_EQ(c.WriteWholeFile("D:\\mods\\game\\data\\x.dat", "one"), err::kSuccess);
  ASSERT_EQ(c.MakeDirectories("D:\\mods\\game\\empty"), err::kSuccess);
  EXPECT_EQ(c.Snapshot("d:\\mods\\game"), a.Snapshot("C:\\Game"));
  EXPECT_TRUE(c.Snapshot("D:\\nothing").files.empty());
}

}  // namespace
}  // namespace quillon
