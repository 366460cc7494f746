// Symbolic links and junctions as the win32 file system reports them: the entry itself is a
// link, and paths through it resolve to where it leads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "installer/platform/win32/wide.h"
#include "installer/platform/win32/windows_api.h"
#include "installer/platform/win32/win32_file_system.h"
#include "installer/platform/win32/win32_test_folder.h"
#include "installer/util/text.h"

#include <winioctl.h>  // after the Windows headers it builds on

namespace quillon {
namespace {

ErrorCode WriteText(FileSystem& fs, const std::string& path, const std::string& text) {
  std::unique_ptr<File> file;
  if (ErrorCode e = fs.Open(path, OpenMode::kCreate, &file); e != err::kSuccess) return e;
  return file->Write(text.data(), text.size());
}

// Whether the system itself says `path` is a reparse point (not through the layer under test).
bool SystemSaysLink(const std::string& path) {
  const DWORD a = GetFileAttributesW(win32::WidePath(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Makes the empty folder `link` a junction (mount point) to the folder `target`; "" when it is
// one, else what failed.
std::string MakeJunction(const std::string& link, const std::string& target) {
  if (!CreateDirectoryW(win32::WidePath(link).c_str(), nullptr)) {
    return "CreateDirectoryW failed with error " + std::to_string(GetLastError());
  }
  HANDLE h = CreateFileW(win32::WidePath(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "opening the folder failed with error " +
                                        std::to_string(GetLastError());
  // The mount-point form of REPARSE_DATA_BUFFER: substitute name "\??\target", print name
  // "target", each NUL-terminated.
  const std::wstring substitute = L"\\??\\" + win32::WidePath(target);
  const std::wstring print = win32::WidePath(target);
  const std::size_t names = (substitute.size() + 1 + print.size() + 1) * sizeof(wchar_t);
  std::vector<std::uint8_t> buffer(16 + names);
  auto put16 = [&](std::size_t at, std::size_t v) {
    const auto n = static_cast<std::uint16_t>(v);
    std::memcpy(buffer.data() + at, &n, 2);
  };
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  std::memcpy(buffer.data(), &tag, 4);
  put16(4, 8 + names);                                            // data length
  put16(8, 0);                                                    // substitute name offset
  put16(10, substitute.size() * sizeof(wchar_t));                 // and length
  put16(12, (substitute.size() + 1) * sizeof(wchar_t));           // print name offset
  put16(14, print.size() * sizeof(wchar_t));                      // and length
  std::memcpy(buffer.data() + 16, substitute.c_str(), (substitute.size() + 1) * sizeof(wchar_t));
  std::memcpy(buffer.data() + 16 + (substitute.size() + 1) * sizeof(wchar_t), print.c_str(),
              (print.size() + 1) * sizeof(wchar_t));
  DWORD returned = 0;
  const BOOL ok = DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, buffer.data(),
                                  static_cast<DWORD>(buffer.size()), nullptr, 0, &returned,
                                  nullptr);
  const DWORD error = GetLastError();
  CloseHandle(h);
  if (!ok) return "FSCTL_SET_REPARSE_POINT failed with error " + std::to_string(error);
  return SystemSaysLink(link) ? "" : "FSCTL_SET_REPARSE_POINT succeeded but made no reparse point";
}

// Makes `link` a symbolic link to the folder `target`; "" when it is one, else what failed.
std::string MakeFolderSymlink(const std::string& link, const std::string& target) {
  constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  if (!CreateSymbolicLinkW(win32::WidePath(link).c_str(), win32::WidePath(target).c_str(),
                           SYMBOLIC_LINK_FLAG_DIRECTORY | kUnprivileged)) {
    return "CreateSymbolicLinkW failed with error " + std::to_string(GetLastError());
  }
  return SystemSaysLink(link) ? "" : "CreateSymbolicLinkW succeeded but made no link";
}

// What every link to a folder must show: it is a link, what is reached through it resolves to the
// target's own path (also below parts that do not exist yet), the target is no link.
void ExpectFolderLink(Win32FileSystem& fs, const std::string& link, const std::string& target) {
  EXPECT_TRUE(fs.IsLink(link));
  EXPECT_FALSE(fs.IsLink(target));
  EXPECT_FALSE(fs.IsLink(link + "\\f.txt"));
  std::string through, direct;
  ASSERT_EQ(fs.ResolveLinks(link + "\\f.txt", &through), err::kSuccess);
  ASSERT_EQ(fs.ResolveLinks(target + "\\f.txt", &direct), err::kSuccess);
  EXPECT_TRUE(EqualsIgnoreCase(through, direct)) << through << " / " << direct;
  ASSERT_EQ(fs.ResolveLinks(link + "\\new\\x.txt", &through), err::kSuccess);
  ASSERT_EQ(fs.ResolveLinks(target, &direct), err::kSuccess);
  EXPECT_TRUE(EqualsIgnoreCase(through, direct + "\\new\\x.txt")) << through;
}

TEST(Win32LinksTest, JunctionsAndSymbolicLinksTheSystemMakesAreReported) {
  Win32FileSystem fs;
  win32::TestFolder folder;
  const std::string target = folder.Join("цель");
  ASSERT_EQ(fs.CreateDirectory(target), err::kSuccess);
  ASSERT_EQ(WriteText(fs, target + "\\f.txt", "x"), err::kSuccess);
  EXPECT_FALSE(fs.IsLink(folder.Join("нет")));

  std::string refused;
  int made = 0;
  const std::string junction = folder.Join("junction");
  if (const std::string why = MakeJunction(junction, target); why.empty()) {
    SCOPED_TRACE("junction");
    ExpectFolderLink(fs, junction, target);
    ++made;
  } else {
    refused += "junction: " + why + "; ";
  }
  const std::string symlink = folder.Join("symlink");
  if (const std::string why = MakeFolderSymlink(symlink, target); why.empty()) {
    SCOPED_TRACE("symbolic link");
    ExpectFolderLink(fs, symlink, target);
    ++made;
  } else {
    refused += "symbolic link: " + why;
  }
  // Wine 8 makes neither (its CreateSymbolicLinkW does nothing and says it worked; it has no
  // FSCTL_SET_REPARSE_POINT); the links the host makes are checked below.
  if (made == 0) GTEST_SKIP() << "this system makes no links here: " << refused;
}

// Under Wine a folder link made on the host reads as a reparse point. The test run makes such a
// tree and names it in QUILLON_HOST_LINKS: game\real\f.txt, elsewhere\f.txt, game\inside -> real,
// game\outside -> ..\elsewhere.
TEST(Win32LinksTest, FolderLinksTheHostMadeAreReportedAndResolved) {
  const char* root_value = std::getenv("QUILLON_HOST_LINKS");
  if (root_value == nullptr || *root_value == '\0') {
    GTEST_SKIP() << "QUILLON_HOST_LINKS names no tree of host-made links";
  }
  std::string root = root_value;
  for (char& c : root) {
    if (c == '/') c = '\\';
  }
  Win32FileSystem fs;
  const std::string game = root + "\\game";
  ASSERT_TRUE(fs.FileExists(game + "\\real\\f.txt"));
  {
    SCOPED_TRACE("link inside the folder");
    ExpectFolderLink(fs, game + "\\inside", game + "\\real");
  }
  {
    SCOPED_TRACE("link leading out of the folder");
    ExpectFolderLink(fs, game + "\\outside", root + "\\elsewhere");
  }
  EXPECT_FALSE(fs.IsLink(game));
  std::string resolved_game, resolved_outside;
  ASSERT_EQ(fs.ResolveLinks(game, &resolved_game), err::kSuccess);
  ASSERT_EQ(fs.ResolveLinks(game + "\\outside", &resolved_outside), err::kSuccess);
  const std::string game_prefix = resolved_game + "\\";
  EXPECT_FALSE(EqualsIgnoreCase(resolved_outside.substr(0, game_prefix.size()), game_prefix))
      << resolved_outside;
}

}  // namespace
}  // namespace quillon
