#include "installer/platform/win32/win32_registry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "installer/platform/win32/wide.h"
#include "installer/platform/win32/win32_file_system.h"
#include "installer/platform/win32/win32_processes.h"
#include "installer/platform/win32/win32_system.h"
#include "installer/platform/win32/win32_test_folder.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

constexpr RegistryRoot kUser = RegistryRoot::kCurrentUser;

class Win32RegistryTest : public ::testing::Test {
 protected:
  void TearDown() override { reg_.DeleteKey(kUser, key_); }

  // Stores raw bytes of any type, as another program could have left them.
  void SetRaw(const std::string& name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, win32::Wide(key_).c_str(), 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, win32::Wide(name).c_str(), 0, type,
                             static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  Win32Registry reg_;
  const std::string key_ = "Software\\QuillonTest\\platform-" + win32::UniqueSuffix();
};

TEST_F(Win32RegistryTest, StringsAndDwordsRoundTrip) {
  EXPECT_FALSE(reg_.KeyExists(kUser, key_));
  ASSERT_EQ(reg_.WriteString(kUser, key_ + "\\Ключ", "Имя", "Привет, мир"), err::kSuccess);
  EXPECT_TRUE(reg_.KeyExists(kUser, key_ + "\\Ключ"));
  ASSERT_EQ(reg_.WriteString(kUser, key_, "", "default"), err::kSuccess);
  ASSERT_EQ(reg_.WriteString(kUser, key_, "Empty", ""), err::kSuccess);
  ASSERT_EQ(reg_.WriteDword(kUser, key_, "Count", 0xDEADBEEF), err::kSuccess);

  std::string text;
  ASSERT_EQ(reg_.ReadString(kUser, key_ + "\\ключ", "ИМЯ", &text), err::kSuccess);
  EXPECT_EQ(text, "Привет, мир");
  ASSERT_EQ(reg_.ReadString(kUser, key_, "", &text), err::kSuccess);
  EXPECT_EQ(text, "default");
  ASSERT_EQ(reg_.ReadString(kUser, key_, "Empty", &text), err::kSuccess);
  EXPECT_EQ(text, "");
  std::uint32_t number = 0;
  ASSERT_EQ(reg_.ReadDword(kUser, key_, "COUNT", &number), err::kSuccess);
  EXPECT_EQ(number, 0xDEADBEEFu);

  EXPECT_TRUE(reg_.ValueExists(kUser, key_, "count"));
  EXPECT_FALSE(reg_.ValueExists(kUser, key_, "Missing"));
  EXPECT_EQ(reg_.ReadString(kUser, key_, "Missing", &text), err::kFileNotFound);
  EXPECT_EQ(reg_.ReadDword(kUser, key_ + "\\Нет", "Count", &number), err::kFileNotFound);
  EXPECT_EQ(reg_.ReadString(kUser, key_, "Count", &text), err::kInvalidData);
  EXPECT_EQ(reg_.ReadDword(kUser, key_, "Empty", &number), err::kInvalidData);

  ASSERT_EQ(reg_.DeleteValue(kUser, key_, "Count"), err::kSuccess);
  EXPECT_FALSE(reg_.ValueExists(kUser, key_, "Count"));
  EXPECT_EQ(reg_.DeleteValue(kUser, key_, "Count"), err::kFileNotFound);
}

TEST_F(Win32RegistryTest, StoredDataOfAnyShapeReadsSafely) {
  const wchar_t unterminated[] = {L'a', L'b'};
  SetRaw("NoNul", REG_SZ, unterminated, sizeof(unterminated));
  const char odd[] = {'a', 0, 'b', 0, 'c'};  // two characters and half of a third
  SetRaw("Odd", REG_SZ, odd, sizeof(odd));
  const wchar_t inner_nul[] = L"ab\0cd";
  SetRaw("InnerNul", REG_SZ, inner_nul, sizeof(inner_nul));
  SetRaw("Nothing", REG_SZ, nullptr, 0);
  SetRaw("Expand", REG_EXPAND_SZ, L"%TEMP%", 14);
  const std::uint16_t short_dword = 7;
  SetRaw("ShortDword", REG_DWORD, &short_dword, sizeof(short_dword));
  SetRaw("Binary", REG_BINARY, "abcd", 4);

  struct Case {
    const char* name;
    ErrorCode code;
    const char* text;
  };
  for (const Case& c : {Case{"NoNul", err::kSuccess, "ab"}, Case{"Odd", err::kSuccess, "ab"},
                        Case{"InnerNul", err::kSuccess, "ab"}, Case{"Nothing", err::kSuccess, ""},
                        Case{"Expand", err::kSuccess, "%TEMP%"},
                        Case{"Binary", err::kInvalidData, ""}}) {
    std::string text = "unchanged";
    EXPECT_EQ(reg_.ReadString(kUser, key_, c.name, &text), c.code) << c.name;
    if (c.code == err::kSuccess) {
      EXPECT_EQ(text, c.text) << c.name;
    }
  }
  std::uint32_t number = 0;
  EXPECT_EQ(reg_.ReadDword(kUser, key_, "ShortDword", &number), err::kInvalidData);
  EXPECT_EQ(reg_.ReadDword(kUser, key_, "Binary", &number), err::kInvalidData);
}

TEST_F(Win32RegistryTest, EnumerationOrder) {
  // Sub-keys come sorted by name, ignoring case. Value order is the system's own (Windows keeps
  // creation order, Wine sorts), so only the set of value names is checked.
  for (const char* sub : {"b", "Б", "A", "c"}) {
    ASSERT_EQ(reg_.CreateKey(kUser, key_ + "\\" + sub), err::kSuccess);
  }
  ASSERT_EQ(reg_.CreateKey(kUser, key_ + "\\a"), err::kSuccess) << "exists already";
  const std::string long_name(300, 'v');  // longer than the first enumeration buffer
  for (const std::string& value : {std::string("z"), std::string("значение"), long_name,
                                   std::string("a")}) {
    ASSERT_EQ(reg_.WriteDword(kUser, key_, value, 1), err::kSuccess);
  }

  std::vector<std::string> names;
  ASSERT_EQ(reg_.ListSubKeys(kUser, key_, &names), err::kSuccess);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "c", "Б"}));
  ASSERT_EQ(reg_.ListValues(kUser, key_, &names), err::kSuccess);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a", long_name, "z", "значение"}));
  ASSERT_EQ(reg_.ListValues(kUser, key_ + "\\a", &names), err::kSuccess);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(reg_.ListSubKeys(kUser, key_ + "\\нет", &names), err::kFileNotFound);
}

TEST_F(Win32RegistryTest, DeleteKeyRemovesTheWholeBranch) {
  ASSERT_EQ(reg_.WriteString(kUser, key_ + "\\x\\y\\z", "v", "1"), err::kSuccess);
  ASSERT_EQ(reg_.WriteDword(kUser, key_ + "\\x", "d", 2), err::kSuccess);
  ASSERT_EQ(reg_.DeleteKey(kUser, key_ + "\\X"), err::kSuccess);
  EXPECT_FALSE(reg_.KeyExists(kUser, key_ + "\\x"));
  EXPECT_TRUE(reg_.KeyExists(kUser, key_));
  EXPECT_EQ(reg_.DeleteKey(kUser, key_ + "\\x"), err::kFileNotFound);
  // An empty name names the root itself, which is never deleted.
  EXPECT_EQ(reg_.DeleteKey(kUser, ""), err::kInvalidParameter);
  EXPECT_TRUE(reg_.KeyExists(kUser, key_));
}

// The values land where other programs look for them: the system's reg.exe reads them back.
TEST_F(Win32RegistryTest, ValuesAreVisibleToRegExe) {
  ASSERT_EQ(reg_.WriteString(kUser, key_, "Path", "C:\\Games\\GTA"), err::kSuccess);
  ASSERT_EQ(reg_.WriteDword(kUser, key_, "Number", 42), err::kSuccess);

  Win32System system;
  Win32Processes processes;
  win32::TestFolder folder;
  const std::string out = folder.Join("reg.txt");
  const std::string done = folder.Join("done.txt");
  const std::string command = "/c reg query \"HKCU\\" + key_ + "\" > \"" + out +
                              "\" & echo done> \"" + done + "\"";
  ASSERT_EQ(processes.StartHidden(system.GetEnvironment("COMSPEC"), command), err::kSuccess);
  for (int i = 0; i < 600 && GetFileAttributesW(win32::Wide(done).c_str()) ==
                                 INVALID_FILE_ATTRIBUTES;
       ++i) {
    system.Sleep(50);
  }
  Win32FileSystem files;
  std::unique_ptr<File> file;
  ASSERT_EQ(files.Open(out, OpenMode::kRead, &file), err::kSuccess);
  std::string text(4096, '\0');
  std::size_t got = 0;
  ASSERT_EQ(file->Read(text.data(), text.size(), &got), err::kSuccess);
  text.resize(got);
  const std::string listing = LowerCase(text);
  EXPECT_NE(listing.find("c:\\games\\gta"), std::string::npos) << listing;
  EXPECT_NE(listing.find("0x2a"), std::string::npos) << listing;
}

}  // namespace
}  // namespace quillon
