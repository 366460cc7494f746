/*
 * Tests Win32FileSystem and the files it opens against the real system inside a TestFolder, using
 * Cyrillic names to check that UTF-8 paths reach Windows as the same UTF-16 text. Each TEST_F gets
 * a fresh fixture, and the helpers create files with kCreate or read back up to 4096 bytes.
 * Failures are compared with exact system codes such as kSharingViolation, so the tests also fix
 * which code each failure reports.
 */
#include "installer/platform/win32/win32_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "installer/platform/win32/wide.h"
#include "installer/platform/win32/win32_test_folder.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

using win32::TestFolder;

// Makes one Read call of at most 4096 bytes from the current position and trims the result to what
// came back, which is enough for the short files written here.
std::string ReadAll(File& file) {
  std::string data(4096, '\0');
  std::size_t got = 0;
  EXPECT_EQ(file.Read(data.data(), data.size(), &got), err::kSuccess);
  data.resize(got);
  return data;
}

// kCreate empties any existing file first; the File closes when it leaves scope, so a later open
// sees the whole text.
ErrorCode WriteText(FileSystem& fs, const std::string& path, const std::string& text) {
  std::unique_ptr<File> file;
  if (ErrorCode e = fs.Open(path, OpenMode::kCreate, &file); e != err::kSuccess) return e;
  return file->Write(text.data(), text.size());
}

class Win32FileSystemTest : public ::testing::Test {
 protected:
  // The class has no members, so every call goes straight to the system.
  Win32FileSystem fs_;
  // Every path in these tests is built from this folder, so each test works apart from the others.
  TestFolder folder_;
};

TEST_F(Win32FileSystemTest, CreateWriteSeekReadTruncate) {
  const std::string path = folder_.Join("данные.bin");
  std::unique_ptr<File> file;
  ASSERT_EQ(fs_.Open(path, OpenMode::kCreate, &file), err::kSuccess);
  ASSERT_EQ(file->Write("hello world", 11), err::kSuccess);
  // Position asks for the pointer with a zero FILE_CURRENT move, so it is 11 after 11 bytes are
  // written.
  EXPECT_EQ(file->Position(), 11u);
  std::uint64_t size = 0;
  ASSERT_EQ(file->Size(&size), err::kSuccess);
  EXPECT_EQ(size, 11u);

  ASSERT_EQ(file->Seek(6), err::kSuccess);
  char buffer[16] = {};
  std::size_t got = 0;
  ASSERT_EQ(file->Read(buffer, sizeof(buffer), &got), err::kSuccess);
  EXPECT_EQ(std::string(buffer, got), "world");
  ASSERT_EQ(file->Read(buffer, sizeof(buffer), &got), err::kSuccess);
  // Read loops until ReadFile returns 0 bytes, so at offset 11 the second call ends at once with
  // got 0 and kSuccess.
  EXPECT_EQ(got, 0u) << "end of file reads nothing and is no error";

  // Cutting and extending keep the position; the extension reads back as zeros.
  ASSERT_EQ(file->Truncate(5), err::kSuccess);
  // Truncate(5) leaves the pointer at 11, past the new end of 5; the pointer may sit beyond the
  // end of the file.
  EXPECT_EQ(file->Position(), 11u);
  // Growing the file from 5 to 8 bytes adds three zero bytes, so reading from 0 gives "hello"
  // followed by three NULs.
  ASSERT_EQ(file->Truncate(8), err::kSuccess);
  ASSERT_EQ(file->Size(&size), err::kSuccess);
  EXPECT_EQ(size, 8u);
  ASSERT_EQ(file->Seek(0), err::kSuccess);
  EXPECT_EQ(ReadAll(*file), std::string("hello\0\0\0", 8));
  EXPECT_EQ(file->Flush(), err::kSuccess);
  // Closes the handle before the name is checked straight through the system.
  file.reset();

  // The name reached the system as the intended UTF-16 text, not as mangled bytes.
  const std::wstring expected = win32::Wide(folder_.path()) + L"\\\x0434\x0430\x043D\x043D\x044B\x0435.bin";
  EXPECT_NE(GetFileAttributesW(expected.c_str()), INVALID_FILE_ATTRIBUTES);

  // kOverwrite keeps the bytes until they are written over; kCreate empties the file.
  ASSERT_EQ(fs_.Open(path, OpenMode::kOverwrite, &file), err::kSuccess);
  // kOverwrite uses OPEN_ALWAYS: the 8 bytes stay, and writing "J" at offset 0 turns "hello" into
  // "Jello".
  ASSERT_EQ(file->Write("J", 1), err::kSuccess);
  ASSERT_EQ(file->Seek(0), err::kSuccess);
  EXPECT_EQ(ReadAll(*file), std::string("Jello\0\0\0", 8));
  file.reset();
  // kCreate uses CREATE_ALWAYS, so reopening the 8-byte file cuts it to size 0.
  ASSERT_EQ(fs_.Open(path, OpenMode::kCreate, &file), err::kSuccess);
  ASSERT_EQ(file->Size(&size), err::kSuccess);
  EXPECT_EQ(size, 0u);
  file.reset();
  // OPEN_ALWAYS also creates a file that is missing, and the new file is empty.
  ASSERT_EQ(fs_.Open(folder_.Join("new.bin"), OpenMode::kOverwrite, &file), err::kSuccess);
  ASSERT_EQ(file->Size(&size), err::kSuccess);
  EXPECT_EQ(size, 0u);
}

TEST_F(Win32FileSystemTest, ErrorsAreSystemCodes) {
  std::unique_ptr<File> file;
  EXPECT_EQ(fs_.Open(folder_.Join("нет.txt"), OpenMode::kRead, &file), err::kFileNotFound);
  // A missing parent folder gives kPathNotFound, while a missing file in an existing folder gives
  // kFileNotFound.
  EXPECT_EQ(fs_.Open(folder_.Join("нет\\x.txt"), OpenMode::kCreate, &file), err::kPathNotFound);
  EXPECT_EQ(fs_.DeleteFile(folder_.Join("нет.txt")), err::kFileNotFound);

  ASSERT_EQ(WriteText(fs_, folder_.Join("r.txt"), "abc"), err::kSuccess);
  ASSERT_EQ(fs_.Open(folder_.Join("r.txt"), OpenMode::kRead, &file), err::kSuccess);
  // kRead opens with GENERIC_READ only, so the system refuses the write with kAccessDenied.
  EXPECT_EQ(file->Write("x", 1), err::kAccessDenied);
  // MoveTo casts all ones to LONGLONG, which gives -1, and the system answers that with
  // kNegativeSeek.
  EXPECT_EQ(file->Seek(~std::uint64_t{0}), err::kNegativeSeek);
}

// kRead shares read, write and delete, while kReadWrite shares only read: a reader and one writer
// can coexist, but two writers cannot.
TEST_F(Win32FileSystemTest, ReadersShareWithWritersButWritersExcludeWriters) {
  const std::string path = folder_.Join("общий.txt");
  ASSERT_EQ(WriteText(fs_, path, "old"), err::kSuccess);
  std::unique_ptr<File> reader;
  ASSERT_EQ(fs_.Open(path, OpenMode::kRead, &reader), err::kSuccess);

  std::unique_ptr<File> writer;
  ASSERT_EQ(fs_.Open(path, OpenMode::kReadWrite, &writer), err::kSuccess);
  ASSERT_EQ(writer->Write("new", 3), err::kSuccess);
  // The reader is still at position 0, so it reads the bytes the writer has just stored.
  EXPECT_EQ(ReadAll(*reader), "new");

  std::unique_ptr<File> second_writer;
  // The first writer shares only read, and this open asks for write access, so the system refuses
  // it with kSharingViolation.
  EXPECT_EQ(fs_.Open(path, OpenMode::kReadWrite, &second_writer), err::kSharingViolation);
  writer.reset();
  // The reader does not stop the file being replaced or deleted either.
  EXPECT_EQ(fs_.Open(path, OpenMode::kCreate, &second_writer), err::kSuccess);
  second_writer.reset();
  // The reader is still open, yet the delete succeeds because kRead shared FILE_SHARE_DELETE.
  EXPECT_EQ(fs_.DeleteFile(path), err::kSuccess);
}

TEST_F(Win32FileSystemTest, FoldersAndListing) {
  const std::string dir = folder_.Join("папка");
  ASSERT_EQ(fs_.CreateDirectory(dir), err::kSuccess);
  // A second CreateDirectoryW fails with kAlreadyExists; CreateDirectory does not count an
  // existing folder as success.
  EXPECT_EQ(fs_.CreateDirectory(dir), err::kAlreadyExists);
  EXPECT_TRUE(fs_.DirectoryExists(dir));
  EXPECT_FALSE(fs_.FileExists(dir));
  // A trailing backslash still names the folder for GetFileAttributesW.
  EXPECT_TRUE(fs_.DirectoryExists(dir + "\\"));

  // Forward slashes are separators too.
  ASSERT_EQ(WriteText(fs_, folder_.path() + "/папка/Файл.TXT", "abc"), err::kSuccess);
  ASSERT_EQ(fs_.CreateDirectory(dir + "/вложенная"), err::kSuccess);
  EXPECT_TRUE(fs_.FileExists(dir + "\\Файл.TXT"));
  EXPECT_FALSE(fs_.DirectoryExists(dir + "\\Файл.TXT"));

  // WidePath turns a trailing "/" into "\", and List adds "\" only when the path lacks one, so all
  // three forms search the same "dir\*" pattern.
  for (const std::string& listed : {dir, dir + "\\", dir + "/"}) {
    std::vector<DirEntry> entries;
    ASSERT_EQ(fs_.List(listed, &entries), err::kSuccess) << listed;
    // The find order depends on the file system, so entries are sorted first; "Ф" (U+0424) comes
    // before "в" (U+0432), and their UTF-8 bytes compare in the same order.
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    // List drops "." and "..", so only the file and the subfolder remain.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Файл.TXT");
    EXPECT_FALSE(entries[0].is_directory);
    EXPECT_EQ(entries[0].size, 3u);
    EXPECT_EQ(entries[1].name, "вложенная");
    EXPECT_TRUE(entries[1].is_directory);
    EXPECT_NE(entries[1].attributes & attr::kDirectory, 0u);
  }

  std::vector<DirEntry> entries;
  // FindFirstFileW fails on a missing folder with kPathNotFound, not kFileNotFound, so List passes
  // that code on unchanged.
  EXPECT_EQ(fs_.List(folder_.Join("нет"), &entries), err::kPathNotFound);
  ASSERT_EQ(fs_.List(dir + "\\вложенная", &entries), err::kSuccess);
  // The empty subfolder still returns "." and "..", so FindFirstFileW succeeds, and List drops
  // both and returns no entries.
  EXPECT_TRUE(entries.empty());

  // RemoveDirectoryW removes only empty folders, and dir still holds the file and the subfolder.
  EXPECT_EQ(fs_.RemoveDirectory(dir), err::kDirNotEmpty);
  EXPECT_EQ(fs_.RemoveDirectory(dir + "\\вложенная"), err::kSuccess);
  EXPECT_FALSE(fs_.DirectoryExists(dir + "\\вложенная"));
}

TEST_F(Win32FileSystemTest, ReadOnlyAttributeBlocksDelete) {
  const std::string path = folder_.Join("только-чтение.txt");
  ASSERT_EQ(WriteText(fs_, path, "x"), err::kSuccess);
  ASSERT_EQ(fs_.SetAttributes(path, attr::kReadOnly | attr::kHidden), err::kSuccess);
  std::uint32_t attributes = 0;
  ASSERT_EQ(fs_.GetAttributes(path, &attributes), err::kSuccess);
  // GetAttributes returns every bit, so only the two bits set here are compared.
  EXPECT_EQ(attributes & (attr::kReadOnly | attr::kHidden), attr::kReadOnly | attr::kHidden);

  // DeleteFileW refuses a read-only file with kAccessDenied, and the file stays until the
  // attribute is cleared.
  EXPECT_EQ(fs_.DeleteFile(path), err::kAccessDenied);
  EXPECT_TRUE(fs_.FileExists(path));

  ASSERT_EQ(fs_.SetAttributes(path, attr::kNormal), err::kSuccess);
  ASSERT_EQ(fs_.GetAttributes(path, &attributes), err::kSuccess);
  EXPECT_EQ(attributes & (attr::kReadOnly | attr::kHidden), 0u);
  EXPECT_EQ(fs_.DeleteFile(path), err::kSuccess);
  EXPECT_EQ(fs_.GetAttributes(path, &attributes), err::kFileNotFound);
}

TEST_F(Win32FileSystemTest, DeleteTreeRemovesEverythingBelow) {
  const std::string root = folder_.Join("дерево");
  ASSERT_EQ(fs_.CreateDirectory(root), err::kSuccess);
  ASSERT_EQ(fs_.CreateDirectory(root + "\\a"), err::kSuccess);
  ASSERT_EQ(fs_.CreateDirectory(root + "\\a\\б"), err::kSuccess);
  ASSERT_EQ(WriteText(fs_, root + "\\1.txt", "1"), err::kSuccess);
  ASSERT_EQ(WriteText(fs_, root + "\\a\\б\\2.txt", "2"), err::kSuccess);
  // A read-only file deep in the tree checks that the shell delete removes what DeleteFile
  // refuses.
  ASSERT_EQ(fs_.SetAttributes(root + "\\a\\б\\2.txt", attr::kReadOnly), err::kSuccess);
  ASSERT_EQ(WriteText(fs_, folder_.Join("рядом.txt"), "stays"), err::kSuccess);

  // The trailing "/" becomes "\" and GetFullPathNameW makes the path full; the file beside the
  // tree shows that only the tree was removed.
  ASSERT_EQ(fs_.DeleteTree(root + "/"), err::kSuccess);
  EXPECT_FALSE(fs_.DirectoryExists(root));
  EXPECT_TRUE(fs_.FileExists(folder_.Join("рядом.txt")));
}

TEST_F(Win32FileSystemTest, DeleteTreeReportsWhatItCouldNotDo) {
  // The root is missing, so GetFileAttributesW fails before the shell runs and its error comes
  // back.
  EXPECT_NE(fs_.DeleteTree(folder_.Join("нет")), err::kSuccess);

  const std::string busy = folder_.Join("занято");
  ASSERT_EQ(fs_.CreateDirectory(busy), err::kSuccess);
  std::unique_ptr<File> open;
  ASSERT_EQ(fs_.Open(busy + "\\open.txt", OpenMode::kCreate, &open), err::kSuccess);
  // The open handle shares only read, so open.txt cannot go; the shell's result, its aborted flag
  // or the final existence check turns this into a failure.
  EXPECT_NE(fs_.DeleteTree(busy), err::kSuccess);
  open.reset();
  // Once the handle is closed, the same call removes the whole folder.
  EXPECT_EQ(fs_.DeleteTree(busy), err::kSuccess);

  ASSERT_EQ(WriteText(fs_, folder_.Join("keep.txt"), "k"), err::kSuccess);
  // The shell would expand these; the file next to them must survive.
  EXPECT_EQ(fs_.DeleteTree(folder_.Join("*")), err::kInvalidName);
  EXPECT_EQ(fs_.DeleteTree(folder_.Join("keep.tx?")), err::kInvalidName);
  EXPECT_TRUE(fs_.FileExists(folder_.Join("keep.txt")));
}

TEST_F(Win32FileSystemTest, RenameMovesAndReplaces) {
  ASSERT_EQ(WriteText(fs_, folder_.Join("один.txt"), "1"), err::kSuccess);
  ASSERT_EQ(WriteText(fs_, folder_.Join("два.txt"), "2"), err::kSuccess);
  // MOVEFILE_REPLACE_EXISTING lets the rename overwrite "два.txt", which then holds "1".
  ASSERT_EQ(fs_.Rename(folder_.Join("один.txt"), folder_.Join("два.txt")), err::kSuccess);
  EXPECT_FALSE(fs_.FileExists(folder_.Join("один.txt")));
  std::unique_ptr<File> file;
  ASSERT_EQ(fs_.Open(folder_.Join("два.txt"), OpenMode::kRead, &file), err::kSuccess);
  EXPECT_EQ(ReadAll(*file), "1");
  // A missing source makes MoveFileExW fail with kFileNotFound.
  EXPECT_EQ(fs_.Rename(folder_.Join("нет.txt"), folder_.Join("x.txt")), err::kFileNotFound);
}

// Changes the process-wide current directory and sets the saved one back at the end.
TEST_F(Win32FileSystemTest, CurrentDirectoryResolvesRelativePaths) {
  const std::string before = fs_.CurrentDirectory();
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(fs_.SetCurrentDirectory(folder_.path() + "\\"), err::kSuccess);
  // The trailing backslash given to SetCurrentDirectory is not expected back, and letter case is
  // ignored in the comparison.
  EXPECT_TRUE(EqualsIgnoreCase(fs_.CurrentDirectory(), folder_.path()));
  // A relative name resolves against the current directory, so the file is created inside the test
  // folder.
  ASSERT_EQ(WriteText(fs_, "относительный.txt", "r"), err::kSuccess);
  EXPECT_TRUE(fs_.FileExists(folder_.Join("относительный.txt")));
  EXPECT_NE(fs_.SetCurrentDirectory(folder_.Join("нет")), err::kSuccess);
  ASSERT_EQ(fs_.SetCurrentDirectory(before), err::kSuccess);
  // An exact comparison: the directory set back reads the same as the one saved at the start.
  EXPECT_EQ(fs_.CurrentDirectory(), before);
}

}  // namespace
}  // namespace quillon
