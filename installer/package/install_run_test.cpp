#include "installer/package/install_run.h"

#include <gtest/gtest.h>

#include "installer/package/action_manager.h"
#include "installer/package/format.h"
#include "installer/package/mod_description_data.h"
#include "installer/package/reverse_record_writer.h"
#include "installer/package/testing/test_package.h"
#include "installer/platform/fake/fake_env.h"
#include "installer/platform/wrappers.h"
#include "installer/util/bytes.h"
#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

constexpr const char* kInstaller = "C:\\Downloads\\mod.exe";
constexpr const char* kGame = "C:\\Games\\GTA\\";
constexpr const char* kService = "C:\\Games\\GTA\\Halvorn\\";
constexpr const char* kUninstaller = "C:\\Games\\GTA\\Halvorn\\Uninstall mod.exe";

// Runs fixed-size word entries: each is logged, "fail" fails the run, and while an uninstaller
// is written each gets a reverse record that a rollback runs.
class WordAction : public TWMAction {
 public:
  explicit WordAction(std::vector<std::string>* log) : log_(log) {
    SetComponentID(format::kReplaceString);
  }

  void InstallMod() override {
    TWMActionManager& m = *rActionManager();
    std::uint32_t count = 0;
    if (!m.ReadPackageU32(&count)) return;
    for (std::uint32_t i = 0; i < count; ++i) {
      std::vector<std::uint8_t> entry(format::kReplaceStringEntrySize);
      if (!m.ReadPackage(entry.data(), entry.size())) return;
      const std::string word = FixedFieldText(entry.data(), entry.size());
      log_->push_back(word);
      if (word == "fail") {
        m.SetFailed();
        return;
      }
      if (m.WritingUninstaller()) {
        ByteWriter w;
        w.Fixed("undo " + word, format::kReplaceStringEntrySize);
        ReverseRecordWriter record(m);
        record.Begin(5);
        record.Append(w.bytes().data(), w.bytes().size());
        ASSERT_EQ(record.Commit(), err::kSuccess);
      }
    }
  }

 private:
  std::vector<std::string>* log_;
};

// Refuses to make one folder, as a locked or read-only parent would.
class RefusingFolder : public FileSystemWrapper {
 public:
  RefusingFolder(FileSystem* target, std::string refused)
      : FileSystemWrapper(target), refused_(std::move(refused)) {}
  ErrorCode CreateDirectory(const std::string& path) override {
    if (EqualsIgnoreCase(path::WithTrailingSeparator(path), refused_)) return err::kAccessDenied;
    return FileSystemWrapper::CreateDirectory(path);
  }

 private:
  std::string refused_;
};

class InstallRunTest : public ::testing::Test {
 protected:
  InstallRunTest() {
    fake_.files.WriteWholeFile(std::string(kGame) + "gta_sa.exe", "MZ");
    env_ = fake_.env();
  }

  void Package(const std::vector<std::string>& words) {
    testing::PackageBytes package;
    package.Count(1).ModDescription(1, 2, "Camera").Count(1).FixedEntries(
        5, words);
    const std::vector<std::uint8_t> bytes = testing::MakeInstaller(package.bytes());
    fake_.files.WriteWholeFile(kInstaller, std::string(bytes.begin(), bytes.end()));
  }

  void Load(const std::string& file) {
    manager_ = std::make_unique<TWMActionManager>(env_);
    manager_->SetSilent(true);
    manager_->OnFinish = [this](TObject*) { events_.push_back("finish"); };
    description_.wActionManager(manager_.get());
    action_.wActionManager(manager_.get());
    manager_->wCurrentLanguage("EN");
    manager_->wFileName(file);
    EXPECT_TRUE(manager_->LoadData()) << manager_->PackageError();
  }

  Status RunInto(const std::string& folder, bool recorded_at_front_end_end = false) {
    manager_->wGamePath(folder);
    run_ = std::make_unique<InstallRun>(
        *manager_, RunRecords{[this] { events_.push_back("claim"); },
                              [this] { events_.push_back("record"); },
                              recorded_at_front_end_end});
    return run_->Run();
  }

  // Loads the installer and runs it into the game folder, as every front end does.
  Status Run(const std::string& file = kInstaller) {
    Load(file);
    return RunInto(kGame);
  }

  FakeEnv fake_;
  Env env_;
  std::vector<std::string> log_;
  std::vector<std::string> events_;
  TWMModDescriptionData description_;
  WordAction action_{&log_};
  std::unique_ptr<TWMActionManager> manager_;
  std::unique_ptr<InstallRun> run_;
};

TEST_F(InstallRunTest, InstallClaimsRunsAndRecordsThenTheUninstallerUndoesIt) {
  Package({"a", "b"});
  const Status installed = Run();
  ASSERT_TRUE(installed.ok()) << installed.message();
  EXPECT_EQ(events_, (std::vector<std::string>{"claim", "finish", "record"}));
  EXPECT_EQ(run_->placement().path, kUninstaller);
  EXPECT_TRUE(run_->placement().creating);
  EXPECT_TRUE(manager_->Completed());
  ASSERT_TRUE(fake_.files.FileExists(kUninstaller));

  // The uninstaller runs its own records, writes no uninstaller and claims nothing.
  events_.clear();
  log_.clear();
  const Status uninstalled = Run(kUninstaller);
  ASSERT_TRUE(uninstalled.ok()) << uninstalled.message();
  EXPECT_EQ(events_, (std::vector<std::string>{"finish", "record"}));
  EXPECT_EQ(log_, (std::vector<std::string>{"undo a", "undo b"}));
  EXPECT_EQ(run_->placement().path, kUninstaller);
  EXPECT_FALSE(manager_->CreatingUninstaller());
}

TEST_F(InstallRunTest, FailedInstallSaysWhatItLeftAndKeepsNoServiceFolderOfItsOwn) {
  const struct {
    const char* name;
    bool earlier_uninstaller;
    const char* message;
  } cases[] = {
      {"fresh folder", false, "install failed; every change was rolled back"},
      {"earlier uninstaller", true,
       "install failed; changes made before the failure were not rolled back, because an "
       "uninstaller from an earlier install exists at C:\\Games\\GTA\\Halvorn\\Uninstall mod.exe"},
  };
  for (const auto& c : cases) {
    fake_.files.DeleteTree(kService);
    if (c.earlier_uninstaller) fake_.files.WriteWholeFile(kUninstaller, "earlier");
    events_.clear();
    Package({"a", "fail"});
    const Status status = Run();
    EXPECT_TRUE(status.IsIOError()) << c.name;
    EXPECT_EQ(status.message(), c.message) << c.name;
    EXPECT_EQ(events_, (std::vector<std::string>{"claim", "finish"})) << c.name;
    EXPECT_FALSE(manager_->Completed()) << c.name;
    EXPECT_EQ(fake_.files.DirectoryExists(kService), c.earlier_uninstaller) << c.name;
  }
}

// A service folder that cannot be made stops the run before any action: it ends as a failed
// run does (one finish), and says so.
TEST_F(InstallRunTest, ServiceFolderRefusedEndsTheRunBeforeAnythingChanges) {
  RefusingFolder files(&fake_.files, kService);
  env_.files = &files;
  Package({"a"});
  const Status status = Run();
  EXPECT_TRUE(status.IsIOError());
  EXPECT_EQ(status.message(),
            "install failed: the uninstaller C:\\Games\\GTA\\Halvorn\\Uninstall mod.exe could not "
            "be written; nothing was changed");
  EXPECT_FALSE(run_->began());
  EXPECT_TRUE(manager_->Failed());
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(events_, (std::vector<std::string>{"claim", "finish"}));
  EXPECT_FALSE(fake_.files.DirectoryExists(kService));
}

TEST_F(InstallRunTest, ManualRunClaimsNothingAndWritesNoUninstaller) {
  Package({"a"});
  fake_.files.MakeDirectories("C:\\Mods");
  Load(kInstaller);
  manager_->AutoInstall = false;
  const Status status = RunInto("C:\\Mods\\");
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(events_, (std::vector<std::string>{"finish", "record"}));
  EXPECT_FALSE(fake_.files.DirectoryExists("C:\\Mods\\Halvorn"));
  EXPECT_TRUE(fake_.files.FileExists("C:\\Mods\\mod\\readme.txt"));
}

// A front end whose end goes on after the actions records at its own point: once, and never
// for a run that failed.
TEST_F(InstallRunTest, RecordTimedByTheFrontEndComesOnceAndOnlyAfterSuccess) {
  Package({"a"});
  Load(kInstaller);
  ASSERT_TRUE(RunInto(kGame, true).ok());
  EXPECT_EQ(events_, (std::vector<std::string>{"claim", "finish"}));
  run_->Record();
  run_->Record();
  EXPECT_EQ(events_, (std::vector<std::string>{"claim", "finish", "record"}));

  fake_.files.DeleteTree(kService);
  events_.clear();
  Package({"fail"});
  Load(kInstaller);
  EXPECT_FALSE(RunInto(kGame, true).ok());
  run_->Record();
  EXPECT_EQ(events_, (std::vector<std::string>{"claim", "finish"}));
}

}  // namespace
}  // namespace quillon
