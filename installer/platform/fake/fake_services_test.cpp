#include <gtest/gtest.h>

#include "installer/platform/fake/fake_env.h"

namespace quillon {
namespace {

constexpr RegistryRoot kLM = RegistryRoot::kLocalMachine;
constexpr RegistryRoot kCU = RegistryRoot::kCurrentUser;

TEST(MemoryRegistry, NamesIgnoreCaseKeepSpellingAndOrder) {
  MemoryRegistry r;
  ASSERT_EQ(r.WriteString(kLM, "SOFTWARE\\Halvorn\\Mods", "Zeta", "1"), err::kSuccess);
  ASSERT_EQ(r.WriteDword(kLM, "software\\HALVORN\\mods", "alpha", 7), err::kSuccess);
  ASSERT_EQ(r.WriteString(kLM, "Software\\Halvorn\\MODS\\", "ZETA", "2"), err::kSuccess);
  ASSERT_EQ(r.CreateKey(kLM, "SOFTWARE\\Halvorn\\Games"), err::kSuccess);

  std::vector<std::string> names;
  ASSERT_EQ(r.ListValues(kLM, "software\\halvorn\\mods", &names), err::kSuccess);
  EXPECT_EQ(names, (std::vector<std::string>{"Zeta", "alpha"}));
  ASSERT_EQ(r.ListSubKeys(kLM, "SOFTWARE\\HALVORN", &names), err::kSuccess);
  EXPECT_EQ(names, (std::vector<std::string>{"Mods", "Games"}));
  std::string text;
  ASSERT_EQ(r.ReadString(kLM, "SOFTWARE\\Halvorn\\Mods", "zeta", &text), err::kSuccess);
  EXPECT_EQ(text, "2");
  EXPECT_FALSE(r.KeyExists(kCU, "SOFTWARE\\Halvorn")) << "roots are separate";
}

TEST(MemoryRegistry, MissingValuesWrongTypesAndDeletes) {
  MemoryRegistry r;
  ASSERT_EQ(r.WriteDword(kCU, "A\\B\\C", "n", 1), err::kSuccess);
  ASSERT_EQ(r.WriteString(kCU, "A\\B", "s", "x"), err::kSuccess);
  std::string text;
  std::uint32_t number = 0;
  EXPECT_EQ(r.ReadString(kCU, "A\\B\\C", "n", &text), err::kInvalidData);
  EXPECT_EQ(r.ReadDword(kCU, "A\\B", "s", &number), err::kInvalidData);
  EXPECT_EQ(r.ReadDword(kCU, "A\\B", "none", &number), err::kFileNotFound);
  EXPECT_EQ(r.ReadDword(kCU, "A\\X", "n", &number), err::kFileNotFound);
  EXPECT_EQ(r.DeleteValue(kCU, "A\\B", "none"), err::kFileNotFound);
  EXPECT_EQ(r.DeleteKey(kCU, ""), err::kAccessDenied);

  ASSERT_EQ(r.DeleteKey(kCU, "a\\b"), err::kSuccess);  // with its sub-keys and values
  EXPECT_FALSE(r.KeyExists(kCU, "A\\B\\C"));
  EXPECT_TRUE(r.KeyExists(kCU, "A"));
  EXPECT_EQ(r.DeleteKey(kCU, "A\\B"), err::kFileNotFound);

  r.FailChanges(err::kAccessDenied);
  EXPECT_EQ(r.WriteDword(kCU, "A", "n", 1), err::kAccessDenied);
  EXPECT_EQ(r.DeleteKey(kCU, "A"), err::kAccessDenied);
  EXPECT_FALSE(r.ValueExists(kCU, "A", "n"));
}

TEST(FakeServices, PromptsRecordAndAnswer) {
  RecordingPrompts prompts;
  EXPECT_EQ(prompts.Show("Go?", "Q", PromptIcon::kQuestion, PromptButtons::kYesNo),
            PromptAnswer::kYes);
  prompts.QueueAnswer(PromptAnswer::kNo);
  prompts.SetAnswer(PromptAnswer::kCancel);
  EXPECT_EQ(prompts.Show("a", "t", PromptIcon::kNone, PromptButtons::kYesNo), PromptAnswer::kNo);
  EXPECT_EQ(prompts.Show("b", "t", PromptIcon::kError, PromptButtons::kOkCancel),
            PromptAnswer::kCancel);
  ASSERT_EQ(prompts.shown().size(), 3u);
  EXPECT_EQ(prompts.shown()[2].text, "b");
  EXPECT_EQ(prompts.shown()[2].icon, PromptIcon::kError);
}

TEST(FakeServices, ProcessesMutexesAndStarts) {
  FakeProcesses processes;
  processes.SetRunning({"explorer.exe", "GTA_SA.EXE"});
  EXPECT_TRUE(processes.IsRunning({"gta-sa.exe", "gta_sa.exe"}));
  EXPECT_FALSE(processes.IsRunning({"gta-sa.exe"}));

  std::unique_ptr<NamedMutex> first;
  std::unique_ptr<NamedMutex> second;
  ASSERT_EQ(processes.AcquireMutex("Halvorn_ABC", &first), err::kSuccess);
  EXPECT_EQ(processes.AcquireMutex("Halvorn_ABC", &second), err::kAlreadyExists);
  first.reset();
  EXPECT_EQ(processes.AcquireMutex("Halvorn_ABC", &second), err::kSuccess);
  processes.HoldElsewhere("Other");
  EXPECT_EQ(processes.AcquireMutex("Other", &first), err::kAlreadyExists);

  ASSERT_EQ(processes.StartHidden("C:\\x.exe", "/S \"a b\""), err::kSuccess);
  ASSERT_EQ(processes.started().size(), 1u);
  EXPECT_EQ(processes.started()[0].arguments, "/S \"a b\"");
}

TEST(FakeServices, EnvWiresShellLinksIntoTheFileSystem) {
  FakeEnv fake;
  Env env = fake.env();
  ASSERT_EQ(env.files, &fake.files);
  std::string programs;
  ASSERT_EQ(env.shell->GetKnownFolder(KnownFolder::kCommonPrograms, &programs), err::kSuccess);

  ShellLink link;
  link.link_path = programs + "\\Mod\\Uninstall.lnk";
  link.target = "C:\\Game\\Halvorn\\Uninstall.exe";
  EXPECT_EQ(env.shell->CreateShellLink(link), err::kPathNotFound);
  ASSERT_EQ(fake.files.MakeDirectories(programs + "\\Mod"), err::kSuccess);
  ASSERT_EQ(env.shell->CreateShellLink(link), err::kSuccess);
  EXPECT_TRUE(fake.files.FileExists(link.link_path));
  ASSERT_EQ(fake.shell.links().size(), 1u);

  fake.shell.SetDocumentsFolder("");
  EXPECT_EQ(env.shell->GetKnownFolder(KnownFolder::kDocuments, &programs), err::kPathNotFound);

  fake.system.SetEnvironment("TEMP", "C:\\Temp");
  EXPECT_EQ(env.system->GetEnvironment("temp"), "C:\\Temp");
  const std::uint64_t start = env.system->TickMilliseconds();
  env.system->Sleep(250);
  EXPECT_EQ(env.system->TickMilliseconds() - start, 250u);
}

}  // namespace
}  // namespace quillon
