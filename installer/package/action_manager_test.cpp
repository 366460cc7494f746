#include "installer/package/action_manager.h"
#include "installer/package/reverse_record_writer.h"

#include <gtest/gtest.h>

#include <new>

#include "installer/package/format.h"
#include "installer/package/mod_description_data.h"
#include "installer/package/package_inspector.h"
#include "installer/package/screenshots_reader.h"
#include "installer/package/testing/test_package.h"
#include "installer/platform/fake/fake_env.h"
#include "installer/util/bytes.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

using testing::MakeInstaller;
using testing::PackageBytes;

constexpr const char* kInstaller = "C:\\Downloads\\mod.exe";
constexpr const char* kGame = "C:\\Games\\GTA";
constexpr const char* kUninstaller = "C:\\Games\\GTA\\Halvorn\\Uninstall mod.exe";

// A stand-in action over fixed-size entries: each entry is a word; "fail..." fails the run.
// While an uninstaller is written it appends a reverse record "undo <word>" per entry, except
// for "quiet..." entries; for "torn..." entries it begins one and gives up before committing.
class ScriptAction : public TWMAction {
 public:
  ScriptAction(std::vector<std::string>* log) : log_(log) { SetComponentID(format::kReplaceString); }

  void InstallMod() override {
    TWMActionManager& m = *rActionManager();
    std::uint8_t count[4];
    if (!m.ReadPackage(count, 4)) return;
    for (std::uint32_t i = 0; i < LoadU32(count); ++i) {
      std::vector<std::uint8_t> entry(format::kReplaceStringEntrySize);
      if (!m.ReadPackage(entry.data(), entry.size())) return;
      const std::string word = FixedFieldText(entry.data(), entry.size());
      log_->push_back(word);
      if (word == "exhaust") throw std::bad_alloc();
      if (word.rfind("fail", 0) == 0) {
        RaiseError();
        m.SetFailed();
        return;
      }
      if (m.WritingUninstaller() && word.rfind("quiet", 0) != 0) {
        ByteWriter w;
        w.Fixed("undo " + word, format::kReplaceStringEntrySize);
        ReverseRecordWriter record(m);
        record.Begin(5);
        record.Append(w.bytes().data(), w.bytes().size());
        if (word.rfind("torn", 0) == 0) continue;
        ASSERT_EQ(record.Commit(), err::kSuccess);
      }
    }
  }

 private:
  std::vector<std::string>* log_;
};

class ManagerTest : public ::testing::Test {
 protected:
  void Install(const PackageBytes& package, std::uint32_t certificate_size = 0) {
    installer_ = MakeInstaller(package.bytes(), certificate_size, &data_offset_);
    fake_.files.WriteWholeFile(kInstaller, std::string(installer_.begin(), installer_.end()));
  }

  void Attach() {
    manager_ = std::make_unique<TWMActionManager>(fake_.env());
    manager_->OnAction = [this](TObject*, const std::string& headline, const std::string& detail) {
      events_.push_back(headline + "|" + detail);
    };
    manager_->OnFinish = [this](TObject*) { events_.push_back("finish"); };
    manager_->OnError = [this](TObject*) { events_.push_back("error"); };
    v1_.wActionManager(manager_.get());
    v2_.wActionManager(manager_.get());
    action_.wActionManager(manager_.get());
    manager_->wCurrentLanguage("EN");
    manager_->wFileName(kInstaller);
    manager_->SetUninstallerPath(kUninstaller);
    manager_->SetCreatingUninstaller(!fake_.files.FileExists(kUninstaller));
    fake_.files.MakeDirectories(std::string(kGame) + "\\Halvorn");
  }

  // Loads and runs, as the window does on "install".
  void Run() {
    Attach();
    ASSERT_TRUE(manager_->LoadData()) << manager_->PackageError();
    manager_->wGamePath(kGame);
    manager_->Start();
  }

  std::string Uninstaller() { return fake_.files.ReadWholeFile(kUninstaller).value_or(""); }

  PackageSummary UninstallerSummary() {
    PackageSummary summary;
    std::unique_ptr<File> file;
    EXPECT_EQ(fake_.files.Open(kUninstaller, OpenMode::kRead, &file), err::kSuccess);
    if (file) {
      const Status s = InspectPackage(*file, &summary);
      EXPECT_TRUE(s) << s.message();
    }
    return summary;
  }

  FakeEnv fake_;
  std::vector<std::uint8_t> installer_;
  std::uint32_t data_offset_ = 0;
  std::vector<std::string> log_;
  std::vector<std::string> events_;
  TWMModDescriptionData v1_;
  TWMScrinsReader v2_;
  ScriptAction action_{&log_};
  std::unique_ptr<TWMActionManager> manager_;
};

std::string Fixed(const std::string& text, std::size_t size) {
  std::string out(size, '\0');
  WriteFixedField(reinterpret_cast<std::uint8_t*>(out.data()), size, text);
  return out;
}

std::string U32(std::uint32_t v) {
  std::string out(4, '\0');
  StoreU32(reinterpret_cast<std::uint8_t*>(out.data()), v);
  return out;
}

TEST_F(ManagerTest, InstallWritesAnUninstallerThatUndoesEachChange) {
  PackageBytes package;
  package.Count(1).ModDescription(1, 2, "Camera", "First person").Count(1).FixedEntries(5, {"a", "b"});
  Install(package);
  Run();

  EXPECT_FALSE(manager_->Failed());
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(events_.front(), "Starting the Installation...|");
  EXPECT_EQ(events_.back(), "finish");

  // Base program, the description block saying "uninstaller" with the game folder, the count,
  // the reverse records in the order of the changes, and the trailer.
  std::string expected(installer_.begin(), installer_.begin() + data_offset_);
  expected += U32(1) + "V" + U32(1);
  std::string v1(installer_.begin() + data_offset_ + 9,
                 installer_.begin() + data_offset_ + 9 + format::kV1FixedSize + 12);
  v1[0] = 2;
  v1.replace(format::kV1UninstallPathOffset, format::kTextFieldSize,
             Fixed("C:\\Games\\GTA\\", format::kTextFieldSize));
  expected += v1 + U32(2);
  for (const char* word : {"undo a", "undo b"}) {
    expected += "N" + U32(5) + U32(1) + Fixed(word, format::kReplaceStringEntrySize);
  }
  expected += testing::ChecksumBlock(expected, data_offset_);
  EXPECT_EQ(Uninstaller(), expected);

  // The uninstaller runs through the same engine in the uninstaller role.
  log_.clear();
  manager_.reset();
  Attach();
  manager_->wFileName(kUninstaller);
  ASSERT_TRUE(manager_->LoadData());
  EXPECT_FALSE(manager_->Installator);
  EXPECT_EQ(manager_->DescriptionStore().ReadString("MOD_DESCRIPTION", "UNINSTALL_PATH", ""),
            "C:\\Games\\GTA\\");
  manager_->wGamePath(kGame);
  manager_->Start();
  EXPECT_EQ(log_, (std::vector<std::string>{"undo a", "undo b"}));
  EXPECT_NE(std::find(events_.begin(), events_.end(), "Starting uninstallation...|"), events_.end());
}

TEST_F(ManagerTest, AReverseRecordNotCommittedLeavesNothingInTheUninstaller) {
  PackageBytes package;
  package.Count(1).ModDescription(1, 2, "Camera").Count(1).FixedEntries(5, {"a", "torn", "b"});
  Install(package);
  Run();
  ASSERT_FALSE(manager_->Failed());
  const std::string uninstaller = Uninstaller();
  const std::string records = "N" + U32(5) + U32(1) + Fixed("undo a", format::kReplaceStringEntrySize) +
                              "N" + U32(5) + U32(1) + Fixed("undo b", format::kReplaceStringEntrySize);
  const std::size_t trailer = uninstaller.size() - 12;
  EXPECT_EQ(uninstaller.substr(trailer - records.size() - 4), U32(2) + records +
            testing::ChecksumBlock(uninstaller.substr(0, trailer), data_offset_));
}

TEST_F(ManagerTest, NoOtherProgramMayWriteThePackageWhileItIsLoaded) {
  PackageBytes package;
  package.Count(1).ModDescription(1, 2, "Camera").Count(1).FixedEntries(5, {"a"});
  Install(package);
  Attach();
  ASSERT_TRUE(manager_->LoadData());
  std::unique_ptr<File> writer;
  EXPECT_EQ(fake_.files.Open(kInstaller, OpenMode::kReadWrite, &writer), err::kSharingViolation);
  std::unique_ptr<File> reader;
  EXPECT_EQ(fake_.files.Open(kInstaller, OpenMode::kRead, &reader), err::kSuccess);
  manager_->wGamePath(kGame);
  manager_->Start();
  EXPECT_EQ(fake_.files.Open(kInstaller, OpenMode::kReadWrite, &writer), err::kSuccess);
}

TEST_F(ManagerTest, FailingActionRollsBackThroughTheUninstallerJustWritten) {
  PackageBytes package;
  package.Count(1).ModDescription(1, 2, "Camera").Count(2).FixedEntries(5, {"a", "b"}).FixedEntries(
      5, {"c", "fail", "never"});
  Install(package);
  Run();

  // The changes up to the failure, then their reverse records in the order they were made.
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "b", "c", "fail", "undo a", "undo b", "undo c"}));
  EXPECT_TRUE(manager_->Failed());
  EXPECT_FALSE(manager_->Installator);
  EXPECT_FALSE(manager_->Completed());
  EXPECT_NE(std::find(events_.begin(), events_.end(), "Rolling back changes...|"), events_.end());
  EXPECT_EQ(events_.back(), "finish");
  // The log says that the rollback finished, just before the end.
  ASSERT_GE(events_.size(), 2u);
  EXPECT_EQ(events_[events_.size() - 2], "Changes rolled back.|");
  // Having undone everything, the uninstaller of the failed run is gone.
  EXPECT_FALSE(fake_.files.FileExists(kUninstaller));
}

TEST_F(ManagerTest, RunningOutOfMemoryInAnActionRollsTheRunBack) {
  PackageBytes package;
  package.Count(1).ModDescription(1, 2, "Camera").Count(1).FixedEntries(5, {"a", "b", "exhaust"});
  Install(package);
  Run();
  EXPECT_TRUE(manager_->Failed());
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "b", "exhaust", "undo a", "undo b"}));
  EXPECT_NE(std::find(events_.begin(), events_.end(), "not enough memory for record N5|"),
            events_.end());
  EXPECT_EQ(events_.back(), "finish");
  EXPECT_FALSE(fake_.files.FileExists(kUninstaller));
}

TEST_F(ManagerTest, FailureWithoutAnUninstallerOfThisRunNeverRunsTheFileAtItsPath) {
  // An uninstaller from an earlier install exists; this run writes none.
  PackageBytes earlier;
  earlier.Count(1).ModDescription(2, 2, "Old").Count(1).FixedEntries(5, {"earlier undo"});
  const std::vector<std::uint8_t> old = MakeInstaller(earlier.bytes());
  fake_.files.WriteWholeFile(kUninstaller, std::string(old.begin(), old.end()));

  PackageBytes package;
  package.Count(1).ModDescription(1, 2, "Camera").Count(1).FixedEntries(5, {"a", "fail"});
  Install(package);
  Run();

  EXPECT_EQ(log_, (std::vector<std::string>{"a", "fail"}));
  EXPECT_TRUE(manager_->Failed());
  EXPECT_TRUE(manager_->Installator);
  EXPECT_EQ(Uninstaller(), std::string(old.begin(), old.end()));
  EXPECT_EQ(events_.back(), "finish");
}

TEST_F(ManagerTest, EmptySectionsStillGiveAWellFormedUninstaller) {
  PackageBytes package;
  package.Count(0).Count(0);
  Install(package);
  Run();
  EXPECT_FALSE(manager_->Failed());
  EXPECT_EQ(events_.back(), "finish");
  const std::string before_trailer =
      std::string(installer_.begin(), installer_.begin() + data_offset_) + U32(0) + U32(0);
  EXPECT_EQ(Uninstaller(), before_trailer + testing::ChecksumBlock(before_trailer, data_offset_));
}

TEST_F(ManagerTest, RepeatedRecordsRunOncePerRecordAndBlocksKeepPackageOrder) {
  PackageBytes package;
  package.Count(2)
      .Screenshots({{4, "png-bytes"}, {9, "unknown kind"}, {1, "jpeg"}})
      .ModDescription(1, 2, "Camera")
      .Count(2)
      .FixedEntries(5, {"a"})
      .FixedEntries(5, {"b"});
  Install(package);
  std::vector<std::pair<int, std::string>> pictures;
  v2_.OnScrinLoad = [&](const ScreenshotPicture& p, int index) {
    pictures.emplace_back(index, std::string(p.bytes.begin(), p.bytes.end()));
  };
  Run();
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(pictures, (std::vector<std::pair<int, std::string>>{{0, "png-bytes"}, {1, "jpeg"}}));
  EXPECT_EQ(manager_->DataBlocks(), (std::vector<TWMAction*>{&v2_, &v1_}));

  // The uninstaller carries the same screenshots, all of them, in package order.
  const PackageSummary summary = UninstallerSummary();
  ASSERT_EQ(summary.data_blocks.size(), 2u);
  EXPECT_EQ(summary.data_blocks[0].id, "V2");
  EXPECT_EQ(summary.data_blocks[0].items.size(), 3u);
  EXPECT_EQ(summary.role, 2);
}

TEST_F(ManagerTest, ABlockWithoutARecordWritesNothing) {
  PackageBytes package;
  package.Count(1).ModDescription(1, 2, "Camera").Count(0);
  Install(package);
  Run();
  EXPECT_EQ(manager_->DataBlocks(), (std::vector<TWMAction*>{&v1_, &v2_}));
  const PackageSummary summary = UninstallerSummary();
  ASSERT_EQ(summary.data_blocks.size(), 1u);
  EXPECT_EQ(summary.data_blocks[0].id, "V1");
}

// A data block that counts calls of the notifications the manager sends every block.
class CountingBlock : public TWMAction {
 public:
  CountingBlock() { SetComponentID({'V', 7}); }
  void SetLanguage() override { ++languages; }
  void SetAccount(std::string& w_path, std::string& w_data) override {
    accounts.push_back(w_path + "|" + w_data);
  }
  int languages = 0;
  std::vector<std::string> accounts;
};

TEST_F(ManagerTest, LanguageAndGamePathSetters) {
  TWMActionManager manager(fake_.env());
  CountingBlock block;
  block.wActionManager(&manager);
  int raised = 0;
  manager.OnSetAccount = [&](TObject*, std::string& w_path, std::string& w_data) {
    ++raised;
    w_path = "name";
    w_data = "SOFTWARE\\Halvorn\\x";
  };
  manager.wCurrentLanguage("RU");
  manager.wCurrentLanguage("RU");
  EXPECT_EQ(block.languages, 1);
  EXPECT_EQ(manager.Phrase(17), "Начало установки...");

  manager.wGamePath("");
  EXPECT_EQ(manager.rGamePath(), "");
  EXPECT_EQ(raised, 0);
  manager.wGamePath("D:\\Games\\GTA");
  EXPECT_EQ(manager.rGamePath(), "D:\\Games\\GTA\\");
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(block.accounts, (std::vector<std::string>{"name|SOFTWARE\\Halvorn\\x"}));

  const EnVarEntry documents = manager.EnVarPath("DOCUMENTS");
  EXPECT_FALSE(documents.path.empty());
  EXPECT_EQ(documents.phrase, 24);
  EXPECT_EQ(manager.EnVarPath("documents").phrase, 0);
}

TEST_F(ManagerTest, EveryTruncationFailsCleanlyBeforeAnythingIsWritten) {
  PackageBytes package;
  package.Count(2)
      .ModDescription(1, 2, "Camera", "desc")
      .Screenshots({{4, "png"}})
      .Count(2)
      .FixedEntries(5, {"a"})
      .FixedEntries(5, {"b", "c"});
  Install(package);
  const std::vector<std::uint8_t> whole = installer_;
  const std::size_t package_end = whole.size() - 4;  // the trailer is never read
  fake_.files.MakeDirectories(std::string(kGame) + "\\Halvorn");
  const TreeSnapshot before = fake_.files.Snapshot(kGame);

  for (std::size_t size = data_offset_; size < package_end; ++size) {
    SCOPED_TRACE(size);
    fake_.files.WriteWholeFile(kInstaller, std::string(whole.begin(), whole.begin() + size));
    log_.clear();
    events_.clear();
    Attach();
    if (manager_->LoadData()) {
      manager_->wGamePath(kGame);
      manager_->Start();
      EXPECT_TRUE(manager_->Failed());
    }
    EXPECT_TRUE(manager_->PackageStatus().IsCorruption()) << manager_->PackageError();
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(fake_.files.Snapshot(kGame), before);
    manager_.reset();
  }
}

// The kind of a load failure says whose fault it is: a missing file, a file the system will not
// hand over, or a damaged package.
TEST_F(ManagerTest, LoadFailuresSayTheirKind) {
  PackageBytes package;
  package.Count(0).Count(0);
  Install(package);
  fake_.files.Lock(kInstaller, err::kSharingViolation);
  Attach();
  EXPECT_FALSE(manager_->LoadData());
  EXPECT_TRUE(manager_->PackageStatus().IsIOError()) << manager_->PackageError();
  EXPECT_EQ(manager_->PackageStatus().code(), err::kSharingViolation);

  fake_.files.Unlock(kInstaller);
  fake_.files.DeleteFile(kInstaller);
  Attach();
  EXPECT_FALSE(manager_->LoadData());
  EXPECT_TRUE(manager_->PackageStatus().IsNotFound()) << manager_->PackageError();

  Install(package);
  Attach();
  EXPECT_TRUE(manager_->LoadData());
  EXPECT_TRUE(manager_->PackageStatus().ok());
}

TEST_F(ManagerTest, RecordsNoComponentClaimsStopTheRunBeforeAnythingIsWritten) {
  PackageBytes unknown_block;
  unknown_block.Count(1).Raw('V', 99, {1, 2, 3}).Count(0);
  Install(unknown_block);
  Attach();
  EXPECT_FALSE(manager_->LoadData());
  EXPECT_NE(manager_->PackageError().find("V99"), std::string::npos);
  EXPECT_TRUE(manager_->PackageStatus().IsCorruption());

  PackageBytes unclaimed_action;  // a known layout, but no registry action on this form
  unclaimed_action.Count(0).Count(2).FixedEntries(5, {"a"}).Raw('N', 7, {0, 0, 0, 0});
  Install(unclaimed_action);
  Run();
  EXPECT_TRUE(manager_->Failed());
  EXPECT_NE(manager_->PackageError().find("N7"), std::string::npos);
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(fake_.files.FileExists(kUninstaller));
}

TEST_F(ManagerTest, UninstallerFromASignedInstallerEndsWithTheLongerTrailer) {
  PackageBytes package;
  package.Count(0).Count(0);
  Install(package, 24);
  Run();
  const std::string u = Uninstaller();
  const std::string before_trailer = u.substr(0, data_offset_ + 8);
  const std::string tail = testing::ChecksumBlock(before_trailer, data_offset_) +
                           std::string(24, '\0') + U32(data_offset_);
  ASSERT_GT(u.size(), tail.size());
  EXPECT_EQ(u.substr(data_offset_), U32(0) + U32(0) + tail);
}

TEST_F(ManagerTest, UninstallerOfASignedInstallerLoadsItself) {
  // The uninstaller keeps the signed header, whose certificate entry now points past its end.
  PackageBytes package;
  package.Count(1).ModDescription(1, 2, "Camera").Count(1).FixedEntries(
      5, std::vector<std::string>(10, "quiet"));
  Install(package, 64);
  Run();
  ASSERT_FALSE(manager_->Failed());
  ASSERT_LT(Uninstaller().size(), installer_.size());
  manager_.reset();
  Attach();
  manager_->wFileName(kUninstaller);
  ASSERT_TRUE(manager_->LoadData()) << manager_->PackageError();
  EXPECT_FALSE(manager_->Installator);
  EXPECT_EQ(manager_->SignatureSize(), 64u);
  log_.clear();
  manager_->wGamePath(kGame);
  manager_->Start();
  EXPECT_FALSE(manager_->Failed()) << manager_->PackageError();
}

TEST_F(ManagerTest, UninstallerThatCannotBeCreatedStopsTheRunWithTheErrorBox) {
  PackageBytes package;
  package.Count(0).Count(1).FixedEntries(5, {"a"});
  Install(package);
  fake_.files.Lock(kUninstaller, err::kSharingViolation);
  Run();
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(manager_->Failed());
  ASSERT_EQ(fake_.prompts.shown().size(), 1u);
  EXPECT_EQ(fake_.prompts.shown()[0].title, "Installation error!");
  EXPECT_EQ(fake_.prompts.shown()[0].text,
            "Installation cannot be continued. Error creating uninstalling file! Error code - 32");
  EXPECT_NE(events_.back(), "finish");
}

TEST_F(ManagerTest, CompletedUninstallerRemovesItselfWithoutPuttingItsPathInTheCommand) {
  const std::string self = "C:\\Games\\100% & more\\Halvorn\\Uninstall mod.exe";
  fake_.system.SetModulePath(self);
  fake_.system.SetEnvironment("COMSPEC", "C:\\Windows\\system32\\cmd.exe");
  {
    TWMActionManager manager(fake_.env());
    manager.Installator = false;
    manager.SetCompleted(true);
  }
  ASSERT_EQ(fake_.processes.started().size(), 1u);
  const auto& start = fake_.processes.started()[0];
  EXPECT_EQ(start.program, "C:\\Windows\\system32\\cmd.exe");
  EXPECT_EQ(start.arguments.find("100%"), std::string::npos);
  ASSERT_EQ(start.environment.size(), 2u);
  EXPECT_EQ(start.environment[0].second, self);
  // Its service folder goes with it when nothing else is left there.
  EXPECT_NE(start.arguments.find("rmdir \"%QUILLON_SERVICE_FOLDER%\""), std::string::npos);
  EXPECT_EQ(start.environment[1].second, "C:\\Games\\100% & more\\Halvorn");

  {
    TWMActionManager silent(fake_.env());
    silent.Installator = false;
    silent.SetSilent(true);
  }
  EXPECT_TRUE(fake_.processes.started().size() == 1u);
}

// When the command interpreter cannot be started the uninstaller simply stays on disk: the
// uninstall itself is done, so there is nothing to ask the user or to undo.
TEST_F(ManagerTest, UninstallerThatCannotStartItsRemovalStaysWithoutAPrompt) {
  const std::string self = "C:\\Games\\GTA\\Halvorn\\Uninstall mod.exe";
  fake_.files.WriteWholeFile(self, "MZ");
  fake_.system.SetModulePath(self);
  fake_.system.SetEnvironment("COMSPEC", "C:\\Windows\\system32\\cmd.exe");
  fake_.processes.FailStarts(err::kAccessDenied);
  {
    TWMActionManager manager(fake_.env());
    manager.Installator = false;
    manager.SetCompleted(true);
  }
  EXPECT_TRUE(fake_.processes.started().empty());
  EXPECT_TRUE(fake_.prompts.shown().empty());
  EXPECT_TRUE(fake_.files.FileExists(self));
}

TEST_F(ManagerTest, UninstallingGameOneRemovesEmptiedVersionFolders) {
  PackageBytes package;
  package.Count(1).ModDescription(2, 1, "Tanks").Count(0);
  Install(package);
  fake_.files.MakeDirectories(std::string(kGame) + "\\res_mods\\0.9.0\\text\\a\\b");
  fake_.files.WriteWholeFile(std::string(kGame) + "\\res_mods\\0.9.1\\text\\keep.txt", "x");
  Run();
  EXPECT_FALSE(fake_.files.DirectoryExists(std::string(kGame) + "\\res_mods\\0.9.0\\text"));
  EXPECT_TRUE(fake_.files.FileExists(std::string(kGame) + "\\res_mods\\0.9.1\\text\\keep.txt"));
}

TEST_F(ManagerTest, ManualModeExtractsBelowAFolderNamedAfterTheInstallerAndWritesTheReadme) {
  PackageBytes package;
  package.Count(1).ModDescription(1, 2, "Camera", "Line one\nLine two").Count(0);
  Install(package);
  fake_.files.AddDrive('D');
  Attach();
  ASSERT_TRUE(manager_->LoadData());
  manager_->AutoInstall = false;
  manager_->wGamePath("D:\\Out");
  manager_->DescriptionStore().WriteString("AUTOR_DESCRIPTION", "AUTOR_NAME", "Ann");
  manager_->Start();
  EXPECT_EQ(manager_->rGamePath(), "D:\\Out\\mod\\");
  EXPECT_FALSE(fake_.files.FileExists(kUninstaller));
  const std::string readme = fake_.files.ReadWholeFile("D:\\Out\\mod\\readme.txt").value_or("");
  const std::string sep(61, '-');
  EXPECT_EQ(readme.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(readme.find("Camera\r\n" + sep + "\r\nLine one\r\nLine two\r\n" + sep +
                        "\r\nInstallation instructions:\r\n" + sep + "\r\nAuthor:Ann\r\n" + sep +
                        "\r\nThis modification was downloaded from Halvorn website\r\n"),
            std::string::npos);
  EXPECT_TRUE(fake_.files.FileExists("D:\\Out\\mod\\www.halvorn.com.url"));
}

}  // namespace
}  // namespace quillon
