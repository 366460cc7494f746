#include "installer/platform/win32/win32_processes.h"

#include <gtest/gtest.h>

#include "installer/platform/env.h"
#include "installer/platform/win32/wide.h"
#include "installer/platform/win32/win32_system.h"
#include "installer/platform/win32/win32_test_folder.h"
#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

TEST(Win32ProcessesTest, MutexIsExclusiveUntilReleased) {
  Win32Processes processes;
  const std::string name = "QuillonTest-" + win32::UniqueSuffix();
  std::unique_ptr<NamedMutex> first;
  ASSERT_EQ(processes.AcquireMutex(name, &first), err::kSuccess);
  ASSERT_NE(first, nullptr);
  std::unique_ptr<NamedMutex> second;
  EXPECT_EQ(processes.AcquireMutex(name, &second), err::kAlreadyExists);
  EXPECT_EQ(second, nullptr);
  first.reset();
  EXPECT_EQ(processes.AcquireMutex(name, &second), err::kSuccess);
}

TEST(Win32ProcessesTest, IsRunningMatchesExecutableNamesIgnoringCase) {
  Win32Processes processes;
  Win32System system;
  const std::string own = path::FileName(system.ModulePath());
  ASSERT_FALSE(own.empty());
  EXPECT_TRUE(processes.IsRunning({"no-such-program.exe", UpperCase(own)}));
  EXPECT_FALSE(processes.IsRunning({"no-such-program.exe"}));
  EXPECT_FALSE(processes.IsRunning({}));
}

TEST(Win32ProcessesTest, StartHiddenRunsTheProgramWithItsArguments) {
  Win32Processes processes;
  Win32System system;
  win32::TestFolder folder;
  const std::string out = folder.Join("вывод.txt");
  const std::string comspec = system.GetEnvironment("COMSPEC");
  ASSERT_FALSE(comspec.empty());
  ASSERT_EQ(processes.StartHidden(comspec, "/c echo started> \"" + out + "\""), err::kSuccess);
  const std::wstring wide_out = win32::Wide(out);
  for (int i = 0; i < 600 && GetFileAttributesW(wide_out.c_str()) == INVALID_FILE_ATTRIBUTES;
       ++i) {
    system.Sleep(50);
  }
  EXPECT_NE(GetFileAttributesW(wide_out.c_str()), INVALID_FILE_ATTRIBUTES);

  EXPECT_EQ(processes.StartHidden(folder.Join("нет.exe"), ""), err::kFileNotFound);
  EXPECT_EQ(processes.StartHidden("C:\\a\"b.exe", ""), err::kInvalidName);
}

TEST(Win32SystemTest, ModulePathNamesThisProgram) {
  Win32System system;
  const std::string module = system.ModulePath();
  EXPECT_TRUE(EqualsIgnoreCase(path::FileName(module), "win32_platform_test.exe")) << module;
  EXPECT_NE(GetFileAttributesW(win32::Wide(module).c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Win32SystemTest, EnvironmentValuesOfAnyLength) {
  Win32System system;
  const std::string long_value(1000, 'x');
  ASSERT_TRUE(SetEnvironmentVariableW(L"QUILLON_TEST_SHORT", win32::Wide("значение").c_str()));
  ASSERT_TRUE(SetEnvironmentVariableW(L"QUILLON_TEST_LONG", win32::Wide(long_value).c_str()));
  EXPECT_EQ(system.GetEnvironment("QUILLON_TEST_SHORT"), "значение");
  EXPECT_EQ(system.GetEnvironment("QUILLON_TEST_LONG"), long_value);
  EXPECT_EQ(system.GetEnvironment("QUILLON_TEST_UNSET"), "");
}

TEST(Win32SystemTest, DefaultEnvOffersEveryService) {
  Env& env = DefaultEnv();
  EXPECT_NE(env.files, nullptr);
  EXPECT_NE(env.registry, nullptr);
  EXPECT_NE(env.shell, nullptr);
  EXPECT_NE(env.prompts, nullptr);
  EXPECT_NE(env.processes, nullptr);
  EXPECT_NE(env.system, nullptr);
  EXPECT_EQ(&DefaultEnv(), &env);
}

TEST(Win32SystemTest, TicksDoNotGoBack) {
  Win32System system;
  const std::uint64_t before = system.TickMilliseconds();
  system.Sleep(20);
  EXPECT_GE(system.TickMilliseconds(), before);
}

}  // namespace
}  // namespace quillon
