/*
 * Exercises PosixFileSystem on a real temporary folder: case-insensitive resolution, Windows error
 * codes, the read-only attribute, file I/O and copying, listing, tree deletion and the object's
 * own current folder. Each test starts from the fixture's tree, where game/Data/which and
 * game/data/which differ only in case. The object's current folder is set to the temporary folder,
 * so relative Windows paths resolve inside it.
 */
#include "installer/platform/posix/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "installer/platform/posix/posix_test_support.h"

namespace quillon {
namespace {

using testing_support::ReadNative;
using testing_support::TempFolder;
using testing_support::WriteNative;

// Returns "<missing>" when open fails and reads at most 64 bytes, which is enough for every file
// these tests read back.
std::string ReadAll(FileSystem& fs, const std::string& path) {
  std::unique_ptr<File> file;
  if (fs.Open(path, OpenMode::kRead, &file) != err::kSuccess) return "<missing>";
  std::string out(64, '\0');
  std::size_t got = 0;
  file->Read(out.data(), out.size(), &got);
  out.resize(got);
  return out;
}

// Uses kCreate, so an existing file is emptied first and a read-only one is refused.
ErrorCode WriteAll(FileSystem& fs, const std::string& path, const std::string& bytes) {
  std::unique_ptr<File> file;
  if (ErrorCode e = fs.Open(path, OpenMode::kCreate, &file); e != err::kSuccess) return e;
  return file->Write(bytes.data(), bytes.size());
}

class PosixFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteNative(dir_ / "game/models/x.txd", "txd");
    WriteNative(dir_ / "game/Data/which", "Upper");
    WriteNative(dir_ / "game/data/which", "lower");
    // Without this, the object would resolve against the process's working folder instead of the
    // temporary one.
    ASSERT_EQ(fs_.SetCurrentDirectory(dir_.path()), err::kSuccess);
  }
  TempFolder dir_;
  PosixFileSystem fs_;
};

TEST_F(PosixFileSystemTest, ResolvesEachComponentIgnoringCaseWithExactMatchesFirst) {
  const struct {
    std::string path;
    std::string content;
  } cases[] = {
      {"GAME\\Models\\X.TXD", "txd"},
      {"game/MODELS\\x.txd", "txd"},
      {dir_.path() + "/GAME\\models/X.txd", "txd"},
      {".\\game\\..\\GAME\\.\\models\\\\x.TXD", "txd"},
      {"game\\Data\\which", "Upper"},
      {"game\\data\\WHICH", "lower"},
      {"game\\models\\y.txd", "<missing>"},
  };
  // Each path is read through the file system. The one with doubled separators, "." and ".." and
  // mixed slashes must still reach x.txd, and y.txd shows that a miss reads as "<missing>".
  for (const auto& c : cases) EXPECT_EQ(ReadAll(fs_, c.path), c.content) << c.path;
  EXPECT_TRUE(fs_.FileExists("Game\\Models\\X.txd"));
  EXPECT_FALSE(fs_.DirectoryExists("Game\\Models\\X.txd"));
  EXPECT_TRUE(fs_.DirectoryExists("GAME/MODELS/"));
}

TEST_F(PosixFileSystemTest, NewNamesKeepTheirSpellingInsideFoldersFoundIgnoringCase) {
  ASSERT_EQ(WriteAll(fs_, "GAME\\MODELS\\New.TXT", "new"), err::kSuccess);
  EXPECT_EQ(ReadNative(dir_ / "game/models/New.TXT"), "new");
  ASSERT_EQ(fs_.CreateDirectory("GAME\\Models\\Sub"), err::kSuccess);
  // The source is found ignoring case, and the leaf Moved.txt keeps its spelling inside Sub, which
  // was created with that spelling.
  ASSERT_EQ(fs_.Rename("game\\models\\new.txt", "GAME\\MODELS\\sub\\Moved.txt"), err::kSuccess);
  EXPECT_EQ(ReadNative(dir_ / "game/models/Sub/Moved.txt"), "new");

  // A rename onto the same file in another case takes Rename's spelling path, so the old spelling
  // must be gone afterwards.
  ASSERT_EQ(fs_.Rename("game\\models\\x.txd", "GAME\\MODELS\\X.Txd"), err::kSuccess);
  struct stat st;
  EXPECT_EQ(lstat((dir_ / "game/models/X.Txd").c_str(), &st), 0) << "spelling changed";
  EXPECT_NE(lstat((dir_ / "game/models/x.txd").c_str(), &st), 0);
}

TEST_F(PosixFileSystemTest, FailuresUseWindowsCodes) {
  // A plain file for the cases that need one; the last two checks confirm that no failing case
  // changed existing files.
  WriteNative(dir_ / "game/file", "f");
  std::unique_ptr<File> file;
  const struct {
    const char* what;
    std::function<ErrorCode()> op;
    ErrorCode expected;
  } cases[] = {
      {"drive letter", [&] { return fs_.Open("C:\\game\\file", OpenMode::kRead, &file); },
       err::kPathNotFound},
      {"drive letter, slash", [&] { return fs_.CreateDirectory("c:/x"); }, err::kPathNotFound},
      {"open missing", [&] { return fs_.Open("game\\none", OpenMode::kRead, &file); },
       err::kFileNotFound},
      {"open in missing folder",
       [&] { return fs_.Open("game\\none\\x", OpenMode::kCreate, &file); }, err::kPathNotFound},
      {"open a folder", [&] { return fs_.Open("GAME", OpenMode::kRead, &file); },
       err::kAccessDenied},
      {"create existing (other case)", [&] { return fs_.CreateDirectory("GAME\\MODELS"); },
       err::kAlreadyExists},
      {"create in missing folder", [&] { return fs_.CreateDirectory("none\\x"); },
       err::kPathNotFound},
      {"delete a folder", [&] { return fs_.DeleteFile("game\\models"); }, err::kAccessDenied},
      {"delete missing", [&] { return fs_.DeleteFile("game\\none"); }, err::kFileNotFound},
      {"remove non-empty", [&] { return fs_.RemoveDirectory("game"); }, err::kDirNotEmpty},
      {"remove a file", [&] { return fs_.RemoveDirectory("game\\file"); }, err::kDirectory},
      {"list a file", [&] { return fs_.List("game\\file", nullptr); }, err::kDirectory},
      {"list missing", [&] { return fs_.List("none", nullptr); }, err::kPathNotFound},
      {"rename onto existing", [&] { return fs_.Rename("game\\file", "GAME\\Models\\X.TXD"); },
       err::kAlreadyExists},
      {"rename missing", [&] { return fs_.Rename("game\\none", "game\\other"); },
       err::kFileNotFound},
      {"rename into missing folder", [&] { return fs_.Rename("game\\file", "none\\file"); },
       err::kPathNotFound},
      {"current directory on a file", [&] { return fs_.SetCurrentDirectory("game\\file"); },
       err::kDirectory},
  };
  // Drive-letter paths are expected to fail as path not found. List gets nullptr in two cases, and
  // both fail before the vector is used.
  for (const auto& c : cases) EXPECT_EQ(c.op(), c.expected) << c.what;
  EXPECT_EQ(ReadNative(dir_ / "game/file"), "f");
  EXPECT_EQ(ReadNative(dir_ / "game/models/x.txd"), "txd");
}

TEST_F(PosixFileSystemTest, ReadOnlyIsTheOwnersWriteBitAndRefusesWritesAndDeletes) {
  std::uint32_t attributes = 0;
  // A folder reports only kDirectory and a writable file kNormal, as AttributesOf builds them.
  ASSERT_EQ(fs_.GetAttributes("game", &attributes), err::kSuccess);
  EXPECT_EQ(attributes, attr::kDirectory);
  ASSERT_EQ(fs_.GetAttributes("game\\models\\x.txd", &attributes), err::kSuccess);
  EXPECT_EQ(attributes, attr::kNormal);

  ASSERT_EQ(fs_.SetAttributes("GAME\\MODELS\\X.TXD", attr::kReadOnly), err::kSuccess);
  struct stat st;
  ASSERT_EQ(stat((dir_ / "game/models/x.txd").c_str(), &st), 0);
  // Setting read-only clears all three write bits, not only the owner's.
  EXPECT_EQ(st.st_mode & 0222, 0u);
  ASSERT_EQ(fs_.GetAttributes("game\\models\\x.txd", &attributes), err::kSuccess);
  EXPECT_EQ(attributes, attr::kReadOnly);
  std::unique_ptr<File> file;
  // These refusals come from the attribute check in Open, so they hold even when the test runs as
  // root.
  EXPECT_EQ(fs_.Open("game\\models\\x.txd", OpenMode::kReadWrite, &file), err::kAccessDenied);
  EXPECT_EQ(fs_.Open("game\\models\\x.txd", OpenMode::kCreate, &file), err::kAccessDenied);
  EXPECT_EQ(fs_.DeleteFile("game\\models\\x.txd"), err::kAccessDenied);
  EXPECT_EQ(ReadAll(fs_, "game\\models\\x.txd"), "txd");

  // Clearing read-only restores the owner's write bit, and the delete then succeeds.
  ASSERT_EQ(fs_.SetAttributes("game\\models\\x.txd", attr::kNormal), err::kSuccess);
  EXPECT_EQ(fs_.DeleteFile("game\\models\\x.txd"), err::kSuccess);
}

TEST_F(PosixFileSystemTest, FilesReadWriteSeekAndTruncate) {
  std::unique_ptr<File> file;
  ASSERT_EQ(fs_.Open("game\\f.bin", OpenMode::kCreate, &file), err::kSuccess);
  ASSERT_EQ(file->Write("abcdef", 6), err::kSuccess);
  // Seeking two bytes past the end and writing leaves a zero-filled gap, visible in the native
  // bytes below.
  ASSERT_EQ(file->Seek(8), err::kSuccess);
  ASSERT_EQ(file->Write("Z", 1), err::kSuccess);
  EXPECT_EQ(file->Position(), 9u);
  std::uint64_t size = 0;
  ASSERT_EQ(file->Size(&size), err::kSuccess);
  EXPECT_EQ(size, 9u);
  EXPECT_EQ(ReadNative(dir_ / "game/f.bin"), std::string("abcdef\0\0Z", 9));
  // Truncate moves no position: it stays at 9, past the new 3-byte end.
  ASSERT_EQ(file->Truncate(3), err::kSuccess);
  EXPECT_EQ(file->Position(), 9u);
  EXPECT_EQ(file->Seek(~0ull), err::kNegativeSeek);
  file.reset();

  ASSERT_EQ(fs_.Open("game\\F.BIN", OpenMode::kRead, &file), err::kSuccess);
  EXPECT_EQ(file->Write("x", 1), err::kAccessDenied);
  char buffer[8];
  std::size_t got = 0;
  ASSERT_EQ(file->Read(buffer, sizeof buffer, &got), err::kSuccess);
  EXPECT_EQ(std::string(buffer, got), "abc");
  // A second read at end of file succeeds with zero bytes rather than failing.
  ASSERT_EQ(file->Read(buffer, sizeof buffer, &got), err::kSuccess);
  EXPECT_EQ(got, 0u);
  file.reset();

  // kOverwrite keeps the bytes until they are written over, and makes a missing file.
  ASSERT_EQ(fs_.Open("game\\f.bin", OpenMode::kOverwrite, &file), err::kSuccess);
  ASSERT_EQ(file->Write("X", 1), err::kSuccess);
  file.reset();
  // Only the first byte was written over; the rest of "abc" stays, giving "Xbc".
  EXPECT_EQ(ReadNative(dir_ / "game/f.bin"), "Xbc");
  ASSERT_EQ(fs_.Open("game\\new.bin", OpenMode::kOverwrite, &file), err::kSuccess);
  EXPECT_EQ(ReadNative(dir_ / "game/new.bin"), "");
}

// Page-aligned copies go through the kernel, others through the buffer; both must give the same
// bytes and positions, and stop short only at the source's end.
TEST_F(PosixFileSystemTest, CopiesBetweenFilesAtAnyPositions) {
  // Just over 3 MiB, so copies span many pages and the source ends 77 bytes into one.
  std::string source(3 * 1024 * 1024 + 77, '\0');
  // Bytes repeat every 256 within a page, so the i / 4096 term makes each page differ and a
  // page-sized misplacement would show.
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>(i * 131 + i / 4096);
  WriteNative(dir_ / "game/source.bin", source);
  const struct {
    std::uint64_t from, to;
    std::size_t size;
  } cases[] = {
      {0, 0, source.size()},        {4096, 8192, 2 * 1024 * 1024}, {1078, 0, 2 * 1024 * 1024 + 5},
      {0, 9, 1024 * 1024},          {5000, 123, 10},               {source.size() - 100, 4096, 300},
  };
  // Only (0,0) and (4096,8192) share a page offset and may use the kernel copy; the others go
  // through the buffer. The last case starts 100 bytes before the end and asks for 300, so only
  // 100 are copied.
  for (const auto& c : cases) {
    std::unique_ptr<File> in, out;
    ASSERT_EQ(fs_.Open("game\\source.bin", OpenMode::kRead, &in), err::kSuccess);
    ASSERT_EQ(fs_.Open("game\\copy.bin", OpenMode::kCreate, &out), err::kSuccess);
    const std::string prefix(c.to, 'p');
    ASSERT_EQ(out->Write(prefix.data(), prefix.size()), err::kSuccess);
    ASSERT_EQ(in->Seek(c.from), err::kSuccess);
    std::vector<std::uint8_t> buffer;
    const CopyResult result = in->CopyTo(*out, c.size, buffer);
    const std::size_t expected = std::min<std::size_t>(c.size, source.size() - c.from);
    EXPECT_TRUE(result.ok()) << c.from << " -> " << c.to;
    EXPECT_EQ(result.copied, expected) << c.from << " -> " << c.to;
    EXPECT_EQ(in->Position(), c.from + expected);
    EXPECT_EQ(out->Position(), c.to + expected);
    out.reset();
    // The output must be the prefix followed by exactly the copied source bytes, with nothing
    // after them.
    EXPECT_TRUE(ReadNative(dir_ / "game/copy.bin") == prefix + source.substr(c.from, expected))
        << c.from << " -> " << c.to;
  }
}

TEST_F(PosixFileSystemTest, ListGivesNamesSizesAndKinds) {
  std::vector<DirEntry> entries;
  ASSERT_EQ(fs_.List("GAME\\MODELS", &entries), err::kSuccess);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "x.txd");
  EXPECT_EQ(entries[0].size, 3u);
  EXPECT_FALSE(entries[0].is_directory);
  ASSERT_EQ(fs_.List("game", &entries), err::kSuccess);
  // game holds models, Data and data, all folders.
  EXPECT_EQ(entries.size(), 3u);
  for (const DirEntry& e : entries) EXPECT_TRUE(e.is_directory) << e.name;
}

TEST_F(PosixFileSystemTest, DeleteTreeRemovesReadOnlyFilesAndFollowsNoLinks) {
  // keep.txt lies outside the tree and can be reached from it only through the link.
  WriteNative(dir_ / "outside/keep.txt", "keep");
  WriteNative(dir_ / "game/models/deep/er/file", "x");
  ASSERT_EQ(fs_.SetAttributes("game\\models\\deep\\er\\file", attr::kReadOnly), err::kSuccess);
  ASSERT_EQ(symlink((dir_ / "outside").c_str(), (dir_ / "game/link").c_str()), 0);

  ASSERT_EQ(fs_.DeleteTree("GAME"), err::kSuccess);
  EXPECT_FALSE(fs_.DirectoryExists("game"));
  EXPECT_EQ(ReadNative(dir_ / "outside/keep.txt"), "keep");
  // A second delete finds nothing; the parent exists, so RemoveTree's lstat reports kFileNotFound.
  EXPECT_EQ(fs_.DeleteTree("game"), err::kFileNotFound);
}

TEST_F(PosixFileSystemTest, CurrentDirectoryBelongsToTheObject) {
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  // A trailing separator is accepted, and the stored folder is the native spelling game/models.
  ASSERT_EQ(fs_.SetCurrentDirectory("GAME\\MODELS\\"), err::kSuccess);
  EXPECT_EQ(fs_.CurrentDirectory(), dir_ / "game/models");
  EXPECT_EQ(ReadAll(fs_, "X.TXD"), "txd");
  // ".." climbs from the stored folder, and Data matches by exact case, reaching the "Upper" file.
  EXPECT_EQ(ReadAll(fs_, "..\\Data\\WHICH"), "Upper");
  char after[4096];
  ASSERT_NE(getcwd(after, sizeof after), nullptr);
  // The process's working folder is untouched, because SetCurrentDirectory only stores a path.
  EXPECT_STREQ(before, after);
}

}  // namespace
}  // namespace quillon
