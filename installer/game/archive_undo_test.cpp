// Undoing archive imports and deletions puts the archive files back byte for byte, unless
// something changed them after the install; then the entries come back one by one.
#include "installer/game/archive_undo.h"

#include <algorithm>
#include <memory>

#include "installer/game/img/img_writer.h"
#include "installer/game/img/sa_archive.h"
#include "installer/game/testing/game_fixture.h"
#include "installer/game/testing/engine_rig.h"

namespace quillon::gametest {
namespace {

using testing::PackageBytes;

const std::string kGta3 = std::string(kGame) + "models\\gta3.img";
const std::string kCuts = std::string(kGame) + "anim\\cuts.img";

// Equal bytes, or where they first differ (the files are too large to print).
::testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  return ::testing::AssertionFailure() << "lengths " << got.size() << " and " << want.size()
                                       << ", first difference at byte " << at;
}

// The entries as the game reads them: a partial last sector reads as if padded with zeros.
std::vector<std::pair<std::string, std::string>> Entries(std::string bytes) {
  bytes.resize((bytes.size() + 2047) / 2048 * 2048, '\0');
  return ReaderView(bytes);
}

struct Step {
  char action;  // '3' import, '4' delete
  std::string archive;
  std::string name;
  std::string data;
};

std::string Gta3() {
  return SaArchiveBytes({{"a.dff", 1, Pattern(2048, 'a')},
                         {"b.dff", 2, Pattern(4096, 'b')},
                         {"b.dff", 4, Pattern(2048, 'B')},
                         {"c.txd", 8, Pattern(3000, 'c')}});
}

// A first data block right after the directory (no room for one more entry) and gaps.
std::string Cuts() {
  std::string bytes = SaArchiveBytes({{"x.ifp", 1, Pattern(2048, 'x')},
                                      {"y.ifp", 5, Pattern(2048, 'y')},
                                      {"z.ifp", 9, Pattern(100, 'z')}});
  return bytes.substr(0, bytes.size() - 1000);  // its last sector partial, as some tools leave it
}

std::vector<Step> ManyImports() {
  std::vector<Step> steps;
  for (int i = 0; i < 40; ++i) {
    steps.push_back({'3', "models\\gta3.img", "n" + std::to_string(i) + ".dff",
                     Pattern(static_cast<std::size_t>(500 + 300 * i), static_cast<char>('0' + i))});
  }
  steps.push_back({'4', "models\\gta3.img", "n7.dff", ""});
  steps.push_back({'4', "models\\gta3.img", "a.dff", ""});
  return steps;
}

class ArchiveUndoTest : public PackageRun {
 protected:
  void SetUp() override {
    fake_.files.WriteWholeFile(kGta3, Gta3());
    fake_.files.WriteWholeFile(kCuts, Cuts());
  }

  // One action record per step, then `tail` (raw action records) when given.
  void Package(const std::vector<Step>& steps, std::uint32_t tail_count = 0,
               const std::function<void(PackageBytes&)>& tail = nullptr) {
    PackageBytes p;
    p.Count(1).Raw('V', 1, V1(0)).Count(static_cast<std::uint32_t>(steps.size()) + tail_count);
    for (const Step& s : steps) {
      p.Raw('N', s.action == '3' ? 3 : 4,
            Records({ImgRecord(s.archive, s.name, s.data, s.action == '3')}));
    }
    if (tail) tail(p);
    Install(p);
  }

  bool Ran() { return !components_->manager().Failed(); }

  // Adds an entry the way another archive tool would.
  void ChangeWithAnotherTool(const std::string& path, const std::string& name) {
    std::unique_ptr<quillon::File> file;
    ASSERT_EQ(fake_.files.Open(path, OpenMode::kReadWrite, &file), err::kSuccess);
    img::SaArchive archive(*file, path);
    ASSERT_TRUE(archive.Load().ok());
    const std::string data = Pattern(700, 'o');
    ASSERT_TRUE(img::WriteNewFile(archive, name, data.size(), [&](std::uint8_t* out, std::size_t n) {
                  std::copy_n(data.begin(), n, out);
                  return Status::Ok();
                }).ok());
  }
};

TEST_F(ArchiveUndoTest, InstallAndUninstallCyclesLeaveTheArchivesByteIdentical) {
  const struct {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"replacements appended to gta3.img",
       {{'3', "models\\gta3.img", "A.DFF", Pattern(5000, '1')},
        {'3', "models\\gta3.img", "c.txd", Pattern(10, '2')}}},
      {"replacement in a gap, additions that move the first block",
       {{'3', "anim\\cuts.img", "x.ifp", Pattern(3000, '1')},
        {'3', "anim\\cuts.img", "new.ifp", Pattern(2000, '2')},
        {'3', "anim\\cuts.img", "new2.ifp", Pattern(9000, '3')}}},
      {"deletions: the later of two equal names, then the first",
       {{'4', "models\\gta3.img", "b.dff", ""}, {'4', "models\\gta3.img", "b.dff", ""},
        {'4', "models\\gta3.img", "missing.dff", ""}}},
      {"deleting every entry", {{'4', "anim\\cuts.img", "x.ifp", ""},
                                {'4', "anim\\cuts.img", "y.ifp", ""},
                                {'4', "anim\\cuts.img", "z.ifp", ""}}},
      {"an entry deleted, then imported again under its name",
       {{'4', "models\\gta3.img", "c.txd", ""}, {'3', "models\\gta3.img", "c.txd", Pattern(99, '4')}}},
      {"two archives in turn",
       {{'3', "models\\gta3.img", "n.dff", Pattern(100, '1')},
        {'3', "anim\\cuts.img", "n.ifp", Pattern(100, '2')},
        {'4', "models\\gta3.img", "a.dff", ""},
        {'3', "anim\\cuts.img", "y.ifp", Pattern(7000, '3')}}},
      {"forty imports and two deletions", ManyImports()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (int cycle = 0; cycle < 3; ++cycle) {
      fake_.files.DeleteFile(kUninstaller);
      Package(c.steps);
      Load();
      Start();
      ASSERT_TRUE(Ran());
      EXPECT_TRUE(File(kGta3) != Gta3() || File(kCuts) != Cuts());
      Uninstall();
      ASSERT_TRUE(Ran());
      EXPECT_TRUE(SameBytes(File(kGta3), Gta3())) << "cycle " << cycle;
      EXPECT_TRUE(SameBytes(File(kCuts), Cuts())) << "cycle " << cycle;
    }
  }
}

TEST_F(ArchiveUndoTest, RollbackAfterALaterFailurePutsTheArchivesBack) {
  // The third action names an archive that does not exist: the run fails after two archives
  // were changed, and rolls back.
  Package({{'3', "models\\gta3.img", "n.dff", Pattern(4000, '1')},
           {'4', "models\\gta3.img", "b.dff", ""},
           {'3', "anim\\cuts.img", "new.ifp", Pattern(3000, '2')},
           {'3', "models\\none.img", "x.dff", "x"}});
  Load();
  Start();
  EXPECT_TRUE(components_->manager().Failed());
  EXPECT_TRUE(SameBytes(File(kGta3), Gta3()));
  EXPECT_TRUE(SameBytes(File(kCuts), Cuts()));
  EXPECT_FALSE(fake_.files.FileExists(kUninstaller));

  // A write failing anywhere, in an archive or in the uninstaller: whatever was done is undone.
  const std::vector<Step> steps = {{'3', "anim\\cuts.img", "new.ifp", Pattern(3000, '2')},
                                   {'4', "models\\gta3.img", "b.dff", ""},
                                   {'3', "anim\\cuts.img", "x.ifp", Pattern(9000, '3')}};
  Package(steps);
  fake_.files.DeleteFile(kUninstaller);
  Load();
  fake_.files.ResetCounters();
  Start();
  ASSERT_TRUE(Ran());
  const std::uint64_t writes = fake_.files.write_calls();
  for (std::uint64_t nth = 1; nth <= writes; ++nth) {
    SCOPED_TRACE(nth);
    SetUp();
    fake_.files.DeleteFile(kUninstaller);
    Load();
    fake_.files.ResetCounters();
    fake_.files.FailWriteAt(nth);
    Start();
    fake_.files.FailWriteAt(0);
    if (components_->manager().Failed()) {
      EXPECT_TRUE(SameBytes(File(kGta3), Gta3()));
      EXPECT_TRUE(SameBytes(File(kCuts), Cuts()));
      continue;
    }
    // Only a seal that could not be written lets the install go on; the uninstaller then puts
    // the entries back one by one.
    Uninstall();
    EXPECT_TRUE(Entries(File(kGta3)) == Entries(Gta3()));
    EXPECT_TRUE(Entries(File(kCuts)) == Entries(Cuts()));
  }
}

// One action deleting many entries of a larger archive: the later of two equal names, then the
// earlier, the last entry, a name that is not there, an entry this run added. Its directory is
// written once; the uninstaller, and a rollback after a write failing anywhere, put it back.
TEST_F(ArchiveUndoTest, ManyDeletionsOfOneActionComeBackByteForByte) {
  std::vector<FixtureEntry> entries;
  for (int i = 0; i < 60; ++i) {
    entries.push_back({"m" + std::to_string(i % 50) + ".dff", static_cast<std::uint32_t>(1 + i),
                       Pattern(static_cast<std::size_t>(300 + 40 * i), static_cast<char>('!' + i))});
  }
  const std::string original = SaArchiveBytes(entries);
  const std::vector<std::string> names = {"m9.dff",  "m0.dff", "m25.dff", "absent.dff",
                                          "new.dff", "m0.dff", "m49.dff", "m1.dff"};
  std::vector<std::vector<std::uint8_t>> deletions;
  auto expected_after = ReaderView(original);
  for (const std::string& name : names) {
    deletions.push_back(ImgRecord("models\\gta3.img", name, "", false));
    for (auto it = expected_after.end(); it != expected_after.begin();) {
      if ((--it)->first == name) {
        expected_after.erase(it);
        break;
      }
    }
  }
  auto package = [&] {
    PackageBytes p;
    p.Count(1).Raw('V', 1, V1(0)).Count(2);
    p.Raw('N', 3, Records({ImgRecord("models\\gta3.img", "new.dff", Pattern(5000, 'n'))}));
    p.Raw('N', 4, Records(deletions));
    Install(p);
  };

  fake_.files.WriteWholeFile(kGta3, original);
  fake_.files.DeleteFile(kUninstaller);
  package();
  Load();
  fake_.files.ResetCounters();
  Start();
  ASSERT_TRUE(Ran());
  const std::uint64_t writes = fake_.files.write_calls();
  EXPECT_TRUE(Entries(File(kGta3)) == expected_after);
  Uninstall();
  ASSERT_TRUE(Ran());
  EXPECT_TRUE(SameBytes(File(kGta3), original));

  for (std::uint64_t nth = 1; nth <= writes; ++nth) {
    SCOPED_TRACE(nth);
    fake_.files.WriteWholeFile(kGta3, original);
    fake_.files.DeleteFile(kUninstaller);
    Load();
    fake_.files.ResetCounters();
    fake_.files.FailWriteAt(nth);
    Start();
    fake_.files.FailWriteAt(0);
    if (components_->manager().Failed()) {
      EXPECT_TRUE(SameBytes(File(kGta3), original));
      continue;
    }
    EXPECT_TRUE(Entries(File(kGta3)) == expected_after);
    // Entry by entry, the uninstaller runs the deletions' records in the order they were made,
    // each into the slot its entry had then: every entry comes back, not always in its slot.
    Uninstall();
    auto got = Entries(File(kGta3));
    auto want = Entries(original);
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_TRUE(got == want);
  }
}

TEST_F(ArchiveUndoTest, AnArchiveChangedAfterTheInstallGetsItsEntriesBack) {
  Package({{'3', "models\\gta3.img", "b.dff", Pattern(5000, '1')},
           {'3', "models\\gta3.img", "n.dff", Pattern(100, '2')},
           {'4', "models\\gta3.img", "c.txd", ""}});
  Load();
  Start();
  ASSERT_TRUE(Ran());
  ChangeWithAnotherTool(kGta3, "other.dff");
  log_.clear();
  Uninstall();
  ASSERT_TRUE(Ran());
  const auto expected = ReaderView(Gta3());
  const auto view = ReaderView(File(kGta3));
  ASSERT_EQ(view.size(), 5u);
  // The other tool's entry stays; every original entry is back with its bytes.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(view[i] == expected[i]) << i;
  EXPECT_EQ(view[4].first, "other.dff");
  EXPECT_NE(std::find_if(log_.begin(), log_.end(),
                         [](const std::string& l) {
                           return l.find("was changed after the install") != std::string::npos;
                         }),
            log_.end());
}

// Two mods replace the same entries and are uninstalled in the order they were installed: the
// first uninstaller finds the archive changed and puts back only what still holds its own data.
// The second mod's entries stay; the first one's originals are kept beside the archive.
TEST_F(ArchiveUndoTest, EntriesAnotherModChangedSinceAreLeftAndTheirOriginalsKept) {
  const std::string first_uninstaller = std::string(kGame) + "Halvorn\\Uninstall first.exe";
  const auto set_aside = [&](const std::string& to) {
    ASSERT_EQ(fake_.files.Rename(kUninstaller, to), err::kSuccess);
  };
  Package({{'3', "models\\gta3.img", "b.dff", Pattern(5000, '1')},
           {'3', "models\\gta3.img", "n.dff", Pattern(100, '2')},
           {'3', "models\\gta3.img", "c.txd", Pattern(900, '5')}});
  Load();
  Start();
  ASSERT_TRUE(Ran());
  set_aside(first_uninstaller);
  Package({{'3', "models\\gta3.img", "b.dff", Pattern(3000, '3')},
           {'3', "models\\gta3.img", "n.dff", Pattern(200, '4')}});
  Load();
  Start();
  ASSERT_TRUE(Ran());

  Load(first_uninstaller);
  Start();
  ASSERT_TRUE(Ran());
  EXPECT_EQ(components_->manager().ChangedSinceInstall(), 2u);
  const auto view = Entries(File(kGta3));
  const auto entry = [&](const std::string& name) {
    for (const auto& e : view) {
      if (e.first == name) return e.second;
    }
    return std::string("<missing>");
  };
  EXPECT_EQ(entry("b.dff").substr(0, 3000), Pattern(3000, '3'));
  EXPECT_EQ(entry("n.dff").substr(0, 200), Pattern(200, '4'));
  // Still as the first install left it: put back.
  EXPECT_EQ(entry("c.txd").substr(0, 3000), Pattern(3000, 'c'));
  EXPECT_EQ(File(std::string(kGame) + "models\\b.dff.original"), Pattern(4096, 'b'));
  EXPECT_FALSE(fake_.files.FileExists(std::string(kGame) + "models\\n.dff.original"));
  int left = 0;
  for (const std::string& line : log_) left += line.find("was left as it is") != std::string::npos;
  EXPECT_EQ(left, 2);
}

// Records of a package whose reserved bytes imitate the uninstaller's private ones are plain
// imports, and their reverse records do not carry the imitation.
TEST_F(ArchiveUndoTest, PrivateRecordsCannotComeFromAPackage) {
  for (const char* tag : {ImgFileRecord::kRestoreTag, ImgFileRecord::kRestorePointTag,
                          ImgFileRecord::kOriginalBytesTag, ImgFileRecord::kInstalledTag}) {
    SCOPED_TRACE(std::string(tag, 8));
    fake_.files.DeleteFile(kUninstaller);
    std::vector<std::uint8_t> replace = ImgRecord("models\\gta3.img", "a.dff", Pattern(300, 'r'));
    std::vector<std::uint8_t> add = ImgRecord("models\\gta3.img", "new.dff", Pattern(44, 'n'));
    for (auto* record : {&replace, &add}) {
      std::copy_n(tag, 8, record->begin() + ImgFileRecord::kReservedOffset);
      (*record)[ImgFileRecord::kReservedOffset + 8] = 'I';
    }
    PackageBytes p;
    p.Count(1).Raw('V', 1, V1(0)).Count(1).Raw('N', 3, Records({replace, add}));
    Install(p);
    Load();
    Start();
    ASSERT_TRUE(Ran());
    const auto view = ReaderView(File(kGta3));
    ASSERT_EQ(view.size(), 5u);
    EXPECT_EQ(view[0].second.substr(0, 300), Pattern(300, 'r'));
    EXPECT_EQ(view[4].first, "new.dff");
    ChangeWithAnotherTool(kGta3, "other.dff");  // the entry records must do the work
    Uninstall();
    ASSERT_TRUE(Ran());
    const auto after = ReaderView(File(kGta3));
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[0].second, Pattern(2048, 'a'));
    EXPECT_EQ(after[4].first, "other.dff");
    fake_.files.WriteWholeFile(kGta3, Gta3());
  }
}

TEST(SavedRangesTest, OnlyTheFirstWriteOfAByteInsideTheOriginalLengthSavesIt) {
  img::SavedRanges saved(100);
  using R = img::ByteRange;
  EXPECT_EQ(saved.Unsaved({10, 20}), (std::vector<R>{{10, 20}}));
  saved.MarkSaved({10, 20});
  saved.MarkSaved({30, 40});
  EXPECT_EQ(saved.Unsaved({0, 50}), (std::vector<R>{{0, 10}, {20, 30}, {40, 50}}));
  EXPECT_EQ(saved.Unsaved({12, 18}), (std::vector<R>{}));
  EXPECT_EQ(saved.Unsaved({15, 35}), (std::vector<R>{{20, 30}}));
  EXPECT_EQ(saved.Unsaved({90, 200}), (std::vector<R>{{90, 100}}));
  EXPECT_EQ(saved.Unsaved({100, 200}), (std::vector<R>{}));
  saved.MarkSaved({20, 30});  // joins its neighbours
  saved.MarkSaved({5, 12});
  EXPECT_EQ(saved.Unsaved({0, 100}), (std::vector<R>{{0, 5}, {40, 100}}));
}

}  // namespace
}  // namespace quillon::gametest
