#include "installer/package/action.h"

#include <gtest/gtest.h>

#include "installer/package/action_manager.h"
#include "installer/package/testing/test_package.h"
#include "installer/platform/fake/fake_env.h"

namespace quillon {
namespace {

class Probe : public TWMAction {
 public:
  explicit Probe(format::RecordKey key) { SetComponentID(key); }
  void InstallMod() override { ++installs; }
  void ReadData() override { ++reads; }
  using TWMAction::Phrase;
  int installs = 0;
  int reads = 0;
};

TEST(Action, IdentityAndRegistration) {
  FakeEnv fake;
  TWMActionManager manager(fake.env());
  Probe block(format::kTags), action({'N', 12}), unnamed({});
  for (Probe* p : {&block, &action, &unnamed}) p->wActionManager(&manager);
  EXPECT_EQ(manager.DataBlocks(), (std::vector<TWMAction*>{&block}));
  EXPECT_EQ(manager.Actions(), (std::vector<TWMAction*>{&action}));
  EXPECT_EQ(action.IdSimbo(), 'N');
  EXPECT_EQ(action.IdNum(), 12u);
  EXPECT_EQ(action.ComponentID(), "N12");
  EXPECT_EQ(unnamed.ComponentID(), "");
  EXPECT_EQ(TWMAction::SetStringTemplate("Abc abc", "ABC", "x"), "x x");
}

TEST(Action, ComponentsOfNeitherKindAreNeverCalled) {
  FakeEnv fake;
  testing::PackageBytes package;
  package.Count(0).Count(1).FixedEntries(5, {"a"});
  const auto installer = testing::MakeInstaller(package.bytes());
  fake.files.WriteWholeFile("C:\\mod.exe", std::string(installer.begin(), installer.end()));
  TWMActionManager manager(fake.env());
  Probe action(format::kReplaceString), panel({});
  action.wActionManager(&manager);
  panel.wActionManager(&manager);
  manager.wFileName("C:\\mod.exe");
  ASSERT_TRUE(manager.LoadData());
  manager.Start();
  EXPECT_EQ(action.installs, 1);
  EXPECT_EQ(panel.installs + panel.reads, 0);
}

TEST(Action, LogIsWrittenOnlyWhenTheUserKeepsOne) {
  FakeEnv fake;
  TWMActionManager manager(fake.env());
  fake.files.MakeDirectories("C:\\work");
  fake.files.SetCurrentDirectory("C:\\work");
  Probe first(format::kCopy);
  first.wActionManager(&manager);
  first.SetLog("nothing");
  EXPECT_FALSE(fake.files.FileExists("C:\\work\\HVNInstallMods.log"));

  fake.files.WriteWholeFile("C:\\work\\HVNInstallMods.log", "old line\r\n");
  Probe second(format::kDelete);
  second.wActionManager(&manager);  // a new component starts the log afresh
  second.SetLog("a");
  second.SetLog("b");
  EXPECT_EQ(fake.files.ReadWholeFile("C:\\work\\HVNInstallMods.log"), "a\r\nb\r\n");
}

TEST(Action, ChDirToGameSelectsTheTargetFolder) {
  FakeEnv fake;
  fake.shell.SetDocumentsFolder("C:\\Users\\Ann\\Documents");
  TWMActionManager manager(fake.env());
  manager.wGamePath("C:\\Games\\GTA");
  fake.files.MakeDirectories("C:\\Games\\GTA");
  Probe action(format::kCopy);
  action.wActionManager(&manager);

  EXPECT_EQ(action.ChDirToGame(""), "");
  EXPECT_EQ(fake.files.CurrentDirectory(), "C:\\Games\\GTA");
  EXPECT_EQ(action.ChDirToGame("UNKNOWN"), "");
  EXPECT_EQ(action.ChDirToGame("DOCUMENTS"), "C:\\Users\\Ann\\Documents");
  EXPECT_TRUE(fake.files.DirectoryExists("C:\\Users\\Ann\\Documents"));
  EXPECT_EQ(fake.files.CurrentDirectory(), "C:\\Users\\Ann\\Documents");
}

TEST(Action, ManagerFolderAndFileServices) {
  FakeEnv fake;
  TWMActionManager manager(fake.env());
  EXPECT_FALSE(manager.RelativeForceDir(""));
  EXPECT_TRUE(manager.RelativeForceDir("C:\\a\\b\\c"));
  EXPECT_TRUE(fake.files.DirectoryExists("C:\\a\\b\\c"));
  fake.files.WriteWholeFile("C:\\a\\file", "x");
  EXPECT_FALSE(manager.RelativeForceDir("C:\\a\\file\\d"));
  EXPECT_FALSE(manager.RelativeForceDir("C:\\a\\file")) << "a file is not the folder asked for";
  EXPECT_FALSE(manager.RelativeForceDir("C:\\a\\file\\"));
  EXPECT_FALSE(manager.RelativeForceDir("Q:\\no drive"));
  EXPECT_EQ(manager.FileSize("C:\\a\\file"), 1u);
  EXPECT_EQ(manager.FileSize("C:\\a\\missing"), 0u);
}

}  // namespace
}  // namespace quillon
