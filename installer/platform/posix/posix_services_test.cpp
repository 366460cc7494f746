#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "installer/platform/env.h"
#include "installer/platform/posix/posix_file_system.h"
#include "installer/platform/posix/posix_processes.h"
#include "installer/platform/posix/posix_prompts.h"
#include "installer/platform/posix/posix_shell.h"
#include "installer/platform/posix/posix_system.h"
#include "installer/platform/posix/posix_test_support.h"

namespace quillon {
namespace {

using testing_support::ReadNative;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::WriteNative;

// Runs `body` in a forked child and returns its exit status.
int InChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PosixProcesses, MutexHeldByOneProcessIsRefusedToAnother) {
  TempFolder dir;
  ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
  PosixFileSystem files;
  PosixProcesses processes(&files);
  const std::string name = "Global\\Quillon/test ä:" + std::to_string(getpid());
  auto child_gets = [&] {
    return InChild([&] {
      PosixProcesses other(nullptr);
      std::unique_ptr<NamedMutex> m;
      return static_cast<int>(other.AcquireMutex(name, &m));
    });
  };

  std::unique_ptr<NamedMutex> held;
  ASSERT_EQ(processes.AcquireMutex(name, &held), err::kSuccess);
  EXPECT_EQ(static_cast<ErrorCode>(child_gets()), err::kAlreadyExists);
  std::unique_ptr<NamedMutex> again;
  EXPECT_EQ(processes.AcquireMutex(name, &again), err::kAlreadyExists);
  held.reset();
  EXPECT_EQ(static_cast<ErrorCode>(child_gets()), err::kSuccess);

  EXPECT_EQ(PosixProcesses::MutexFile(name).rfind(dir.path() + "/quillon-mutex-", 0), 0u);
  EXPECT_NE(PosixProcesses::MutexFile("a/b"), PosixProcesses::MutexFile("a\\b"));
}

std::string WaitForFile(const std::string& file) {
  for (int i = 0; i < 1000; ++i) {
    if (access(file.c_str(), F_OK) == 0) return ReadNative(file);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "<never written>";
}

TEST(PosixProcesses, StartHiddenPassesTheTailAsOneUntouchedArgument) {
  TempFolder dir;
  const std::string script = dir / "scripts/echo.sh";
  WriteNative(script,
              "#!/bin/sh\n"
              "out=\"$(dirname \"$0\")\"\n"
              "printf '%s|%s|%s' \"$#\" \"$1\" \"$QUILLON_X\" > \"$out/args.tmp\"\n"
              "mv \"$out/args.tmp\" \"$out/args.txt\"\n");
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  PosixFileSystem files;
  ASSERT_EQ(files.SetCurrentDirectory(dir.path()), err::kSuccess);
  PosixProcesses processes(&files);

  const std::string tail =
      "/S  \"C:\\Games\\GTA San Andreas\\\" %PATH% & echo x; $(touch injected) 'q' `id` >o";
  ASSERT_EQ(processes.StartHidden("SCRIPTS\\Echo.SH", tail), err::kSuccess);
  EXPECT_EQ(WaitForFile(dir / "scripts/args.txt"), "1|" + tail + "|");
  EXPECT_NE(access((dir / "injected").c_str(), F_OK), 0);
  EXPECT_NE(access((dir / "scripts/injected").c_str(), F_OK), 0);

  ASSERT_EQ(unlink((dir / "scripts/args.txt").c_str()), 0);
  ASSERT_EQ(processes.StartHidden(dir.path() + "/scripts/echo.sh", ""), err::kSuccess);
  EXPECT_EQ(WaitForFile(dir / "scripts/args.txt"), "0||");

  ASSERT_EQ(unlink((dir / "scripts/args.txt").c_str()), 0);
  const std::string value = "C:\\Games\\GTA & del %x% \"q\"";
  ScopedEnv shadowed("QUILLON_X", "old");
  ASSERT_EQ(processes.StartHiddenWithEnvironment("scripts/echo.sh", "t", {{"QUILLON_X", value}}),
            err::kSuccess);
  EXPECT_EQ(WaitForFile(dir / "scripts/args.txt"), "1|t|" + value);

  EXPECT_EQ(processes.StartHidden("scripts\\none.exe", "x"), err::kFileNotFound);
  EXPECT_EQ(processes.StartHidden("C:\\Windows\\x.exe", "x"), err::kPathNotFound);
}

TEST(PosixProcesses, IsRunningMatchesNamesIgnoringCase) {
  PosixFileSystem files;
  PosixProcesses processes(&files);
  EXPECT_TRUE(processes.IsRunning({"gta_sa.exe", "POSIX_PLATFORM_TEST"}));
  EXPECT_FALSE(processes.IsRunning({"gta_sa.exe", "gta-sa.exe"}));
}

// The documents folder is named but not made: only an action that writes into it makes it.
TEST(PosixShell, KnownFoldersAreCreatedExceptDocumentsAndLinksAreDescriptorFiles) {
  TempFolder dir;
  ScopedEnv data("XDG_DATA_HOME", dir / "data");
  ScopedEnv docs("XDG_DOCUMENTS_DIR", dir / "docs/");
  PosixFileSystem files;
  PosixShell shell(&files);
  std::string path;
  ASSERT_EQ(shell.GetKnownFolder(KnownFolder::kDocuments, &path), err::kSuccess);
  EXPECT_EQ(path, dir / "docs");
  EXPECT_FALSE(files.DirectoryExists(path));
  {
    ScopedEnv no_docs("XDG_DOCUMENTS_DIR", "");
    ScopedEnv home("HOME", dir / "home");
    ASSERT_EQ(shell.GetKnownFolder(KnownFolder::kDocuments, &path), err::kSuccess);
    EXPECT_EQ(path, dir / "home/Documents");
    EXPECT_FALSE(files.DirectoryExists(path));
    EXPECT_FALSE(files.DirectoryExists(dir / "home"));
  }
  ASSERT_EQ(shell.GetKnownFolder(KnownFolder::kLocalAppData, &path), err::kSuccess);
  EXPECT_EQ(path, dir / "data");
  ASSERT_EQ(shell.GetKnownFolder(KnownFolder::kWindows, &path), err::kSuccess);
  EXPECT_EQ(path, "/");
  ASSERT_EQ(shell.GetKnownFolder(KnownFolder::kCommonPrograms, &path), err::kSuccess);
  EXPECT_EQ(path, dir / "data/quillon/start-menu");
  ASSERT_EQ(files.CreateDirectory(path + "\\Mod"), err::kSuccess);

  ShellLink link;
  link.link_path = path + "\\MOD\\Uninstall.lnk";
  link.target = "/games/gta/Halvorn/Uninstall.exe";
  link.arguments = "a b";
  link.icon_index = 2;
  ASSERT_EQ(shell.CreateShellLink(link), err::kSuccess);
  const std::string text = ReadNative(path + "/Mod/Uninstall.lnk");
  EXPECT_NE(text.find("\ntarget=/games/gta/Halvorn/Uninstall.exe\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\narguments=a b\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nicon_index=2\n"), std::string::npos) << text;

  link.link_path = path + "\\Mod\\Forged.lnk";
  link.arguments = "x\ntarget=/bin/evil";
  EXPECT_EQ(shell.CreateShellLink(link), err::kInvalidParameter);
  EXPECT_FALSE(files.FileExists(link.link_path));
  EXPECT_EQ(shell.OpenUrl("--help"), err::kInvalidParameter);
}

TEST(PosixServices, PromptsSystemAndDefaultEnv) {
  PosixPrompts prompts;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(prompts.Show("Disk full", "Quillon", PromptIcon::kError, PromptButtons::kYesNo),
            PromptAnswer::kYes);
  EXPECT_EQ(prompts.Show("Done", "Quillon", PromptIcon::kNone, PromptButtons::kOkCancel),
            PromptAnswer::kOk);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Quillon: Disk full\nQuillon: Done\n");

  PosixSystem system;
  const std::string module = system.ModulePath();
  EXPECT_EQ(module.substr(module.rfind('/') + 1), "posix_platform_test");
  ScopedEnv var("QUILLON_TEST_VAR", "Значение");
  EXPECT_EQ(system.GetEnvironment("QUILLON_TEST_VAR"), "Значение");
  EXPECT_EQ(system.GetEnvironment("QUILLON_UNSET_VAR_X"), "");

  Env& env = DefaultEnv();
  EXPECT_EQ(&env, &DefaultEnv());
  EXPECT_TRUE(env.files && env.registry && env.shell && env.prompts && env.processes &&
              env.system);
}

}  // namespace
}  // namespace quillon
