#include "installer/platform/win32/win32_shell.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>

#include "installer/platform/win32/wide.h"
#include "installer/platform/win32/win32_system.h"
#include "installer/platform/win32/win32_test_folder.h"
#include "installer/util/path.h"

namespace quillon {
namespace {

TEST(Win32ShellTest, KnownFoldersExist) {
  Win32Shell shell;
  for (KnownFolder folder : {KnownFolder::kDocuments, KnownFolder::kCommonPrograms,
                             KnownFolder::kWindows, KnownFolder::kLocalAppData}) {
    std::string path;
    ASSERT_EQ(shell.GetKnownFolder(folder, &path), err::kSuccess) << static_cast<int>(folder);
    ASSERT_FALSE(path.empty());
    EXPECT_FALSE(path::IsSeparator(path.back())) << path;
    const DWORD a = GetFileAttributesW(win32::Wide(path).c_str());
    EXPECT_TRUE(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) << path;
  }
}

// What a shell link file holds, as the shell itself reads it back.
struct LoadedLink {
  std::wstring target, arguments, working_directory, icon_path;
  int icon_index = -1;
  int show = -1;
};

bool LoadLink(const std::string& file, LoadedLink* out) {
  win32::ComScope com;
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    return false;
  }
  IPersistFile* persist = nullptr;
  bool ok = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)));
  ok = ok && SUCCEEDED(persist->Load(win32::Wide(file).c_str(), STGM_READ));
  wchar_t buffer[MAX_PATH * 2];
  if (ok && SUCCEEDED(link->GetPath(buffer, MAX_PATH * 2, nullptr, SLGP_RAWPATH))) {
    out->target = buffer;
  }
  if (ok && SUCCEEDED(link->GetArguments(buffer, MAX_PATH * 2))) out->arguments = buffer;
  if (ok && SUCCEEDED(link->GetWorkingDirectory(buffer, MAX_PATH * 2))) {
    out->working_directory = buffer;
  }
  if (ok && SUCCEEDED(link->GetIconLocation(buffer, MAX_PATH * 2, &out->icon_index))) {
    out->icon_path = buffer;
  }
  if (ok) link->GetShowCmd(&out->show);
  if (persist != nullptr) persist->Release();
  link->Release();
  return ok;
}

TEST(Win32ShellTest, ShellLinkCarriesEveryField) {
  Win32Shell shell;
  Win32System system;
  win32::TestFolder folder;
  ShellLink link;
  link.link_path = folder.path() + "/Удалить мод.lnk";
  link.target = system.ModulePath();
  link.arguments = "/x \"два слова\"";
  link.working_directory = folder.path();
  link.icon_path = system.ModulePath();
  link.icon_index = 1;
  ASSERT_EQ(shell.CreateShellLink(link), err::kSuccess);

  const std::string written = folder.Join("Удалить мод.lnk");
  ASSERT_NE(GetFileAttributesW(win32::Wide(written).c_str()), INVALID_FILE_ATTRIBUTES);
  LoadedLink loaded;
  ASSERT_TRUE(LoadLink(written, &loaded));
  EXPECT_EQ(win32::Narrow(loaded.target), link.target);
  EXPECT_EQ(win32::Narrow(loaded.arguments), link.arguments);
  EXPECT_EQ(win32::Narrow(loaded.working_directory), link.working_directory);
  EXPECT_EQ(win32::Narrow(loaded.icon_path), link.icon_path);
  EXPECT_EQ(loaded.icon_index, 1);
  EXPECT_EQ(loaded.show, SW_SHOWNORMAL);
}

TEST(Win32ShellTest, ShellLinkIntoMissingFolderFails) {
  Win32Shell shell;
  win32::TestFolder folder;
  ShellLink link;
  link.link_path = folder.Join("нет\\x.lnk");
  link.target = "C:\\windows\\notepad.exe";
  EXPECT_NE(shell.CreateShellLink(link), err::kSuccess);
}

}  // namespace
}  // namespace quillon
