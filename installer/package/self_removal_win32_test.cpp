// The uninstaller's removal of itself after exit, with the real command interpreter.
#include <gtest/gtest.h>

#include <windows.h>

#include "installer/package/action_manager.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

// The real system services, except that the running module is a file the test made.
class PinnedModule : public System {
 public:
  PinnedModule(System& real, std::string module) : real_(real), module_(std::move(module)) {}
  std::string ModulePath() override { return module_; }
  std::string GetEnvironment(const std::string& name) override { return real_.GetEnvironment(name); }
  std::uint64_t TickMilliseconds() override { return real_.TickMilliseconds(); }
  void Sleep(std::uint32_t ms) override { real_.Sleep(ms); }

 private:
  System& real_;
  std::string module_;
};

bool Exists(const std::string& path) {
  return GetFileAttributesW(reinterpret_cast<const wchar_t*>(Utf8ToUtf16(path).c_str())) !=
         INVALID_FILE_ATTRIBUTES;
}

TEST(SelfRemoval, CommandCharactersInThePathCannotChangeTheCommand) {
  Env env = DefaultEnv();
  wchar_t temp[MAX_PATH];
  ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
  const std::string base = Utf16ToUtf8(reinterpret_cast<const char16_t*>(temp)) + "quillon self";
  // "&" would end the quoted path for an unquoted interpreter, "%PATH%" would expand, and a file
  // named "decoy" sits where a broken command would delete.
  const std::string folder = base + "\\100% & %PATH% ^ more";
  env.files->CreateDirectory(base);
  ASSERT_TRUE(env.files->CreateDirectory(folder) == err::kSuccess || env.files->DirectoryExists(folder));
  const std::string uninstaller = folder + "\\Uninstall mod.exe";
  const std::string decoy = base + "\\decoy";
  for (const std::string& file : {uninstaller, decoy}) {
    std::unique_ptr<File> f;
    ASSERT_EQ(env.files->Open(file, OpenMode::kCreate, &f), err::kSuccess) << file;
  }

  PinnedModule pinned(*env.system, uninstaller);
  env.system = &pinned;
  {
    TWMActionManager manager(env);
    manager.Installator = false;
    manager.SetCompleted(true);
  }
  for (int i = 0; i < 300 && Exists(uninstaller); ++i) Sleep(100);
  EXPECT_FALSE(Exists(uninstaller));
  EXPECT_TRUE(Exists(decoy));
  env.files->DeleteTree(base);
}

}  // namespace
}  // namespace quillon
