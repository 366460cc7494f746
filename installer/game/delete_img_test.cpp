/*
 * Tests the archive delete action end to end: each test writes archives into the fake file system,
 * runs a package of a version record and delete records, and reads the files back. The San Andreas
 * tests go through the PackageRun fixture and its ReaderView. The Vice City ones wire a manager, a
 * version action and the Vice City delete by hand, and for an uninstall also
 * TWMActionGTAInstallSA, which carries the reverse records. They check which of two equal names
 * goes, that freed slots and the data file stay, what the uninstaller stores, and that an
 * uninstall brings the original view back.
 */
#include "installer/game/delete_img.h"

#include <algorithm>
#include <tuple>

#include "installer/game/install_sa.h"
#include "installer/game/testing/game_fixture.h"
#include "installer/game/testing/engine_rig.h"
#include "installer/package/mod_description_data.h"

namespace quillon::gametest {
namespace {

using testing::PackageBytes;

// Both archives live under the fake game folder; the packages name them relative to it, as
// "models\\a.img".
const std::string kA = std::string(kGame) + "models\\a.img";
const std::string kB = std::string(kGame) + "models\\b.img";

class DeleteTest : public PackageRun {
 protected:
  void Package(const std::vector<std::vector<std::uint8_t>>& records) {
    PackageBytes p;
    p.Count(1).Raw('V', 1, V1(0)).Count(1).Raw('N', 4, Records(records));
    Install(p);
  }
  static std::vector<std::uint8_t> Del(const std::string& archive, const std::string& name) {
    // This builds a deletion record for the named archive and entry, with the remaining fields
    // empty or false.
    return ImgRecord(archive, name, "", false);
  }
};

TEST_F(DeleteTest, DropsTheLaterOfTwoEqualNamesAndKeepsTheFreedSlot) {
  // The middle number is the entry's sector offset: x.dff at 1, y.dff at 2, and x.dff again at 3,
  // each one sector of its own pattern.
  const std::string archive = SaArchiveBytes({{"x.dff", 1, Pattern(2048, '1')},
                                              {"y.dff", 2, Pattern(2048, '2')},
                                              {"x.dff", 3, Pattern(2048, '3')}});
  fake_.files.WriteWholeFile(kA, archive);
  // The second deletion, X.DFF, differs only in case; lookups match exactly, so it finds nothing
  // and the first x.dff survives, as the count of two shows.
  Package({Del("models\\a.img", "x.dff"), Del("models\\a.img", "X.DFF")});
  Load();
  Start();
  const std::string after = File(kA);
  const auto view = ReaderView(after);
  ASSERT_EQ(view.size(), 2u);
  EXPECT_EQ(view[0].second, Pattern(2048, '1'));
  EXPECT_EQ(view[1].first, "y.dff");
  // An 8-byte header is followed by 32-byte directory slots; the third slot, freed by the drop,
  // keeps its old bytes while the count shrinks.
  EXPECT_EQ(after.substr(8 + 64, 32), archive.substr(8 + 64, 32));  // the old last slot
}

// The uninstaller must bring back the entry that went, with its bytes, into its own slot: put
// back by name it would overwrite the first entry of that name instead.
TEST_F(DeleteTest, UninstallPutsTheRemovedOneOfTwoEqualNamesBack) {
  // There are two layouts: the later x.dff, twice as large, comes either after y.dff or right
  // after the first x.dff.
  const std::vector<std::vector<FixtureEntry>> cases = {
      {{"x.dff", 1, Pattern(2048, '1')}, {"y.dff", 2, Pattern(2048, '2')},
       {"x.dff", 3, Pattern(4096, '3')}},
      {{"x.dff", 1, Pattern(2048, '1')}, {"x.dff", 2, Pattern(4096, '3')},
       {"y.dff", 4, Pattern(2048, '2')}},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    // Each case starts with no uninstaller, so it writes a fresh one.
    fake_.files.DeleteFile(kUninstaller);
    const std::vector<FixtureEntry>& entries = cases[c];
    const std::string archive = SaArchiveBytes(entries);
    fake_.files.WriteWholeFile(kA, archive);
    Package({Del("models\\a.img", "x.dff")});
    Load();
    Start();
    ASSERT_FALSE(components_->manager().Failed());
    const auto view = ReaderView(File(kA));
    ASSERT_EQ(view.size(), entries.size() - 1);
    EXPECT_EQ(view[0].second, Pattern(2048, '1'));
    EXPECT_EQ(std::count_if(view.begin(), view.end(),
                            [](const auto& e) { return e.first == "x.dff"; }),
              1);

    Uninstall();
    ASSERT_FALSE(components_->manager().Failed());
    // The comparison is of reader views, so every name must hold its original bytes in its
    // original order.
    EXPECT_TRUE(ReaderView(File(kA)) == ReaderView(archive));
  }
}

TEST_F(DeleteTest, TheOnlyEntryLeavesACountOfZeroAndTheBackupRestoresIt) {
  const std::string archive = SaArchiveBytes({{"only.dff", 1, Pattern(3 * 2048, 'o')}});
  fake_.files.WriteWholeFile(kA, archive);
  // The absent name still gets a reverse record, of the delete kind, though nothing is dropped.
  Package({Del("models\\a.img", "only.dff"), Del("models\\a.img", "absent.dff")});
  Load();
  Start();
  const std::string after = File(kA);
  // The count in bytes 4 to 7 falls to zero while the one slot keeps its bytes.
  EXPECT_EQ(LoadU32(reinterpret_cast<const std::uint8_t*>(after.data()) + 4), 0u);
  EXPECT_EQ(after.substr(8, 32), archive.substr(8, 32));
  // Backup: an "N3" record of size 6144 with the entry's bytes, an "N4" one for the absent name.
  const std::string uninstaller = File(kUninstaller);
  std::string size(4, '\0');
  StoreU32(reinterpret_cast<std::uint8_t*>(size.data()), 6144);
  // The search requires the 32-bit size to be directly followed by the entry's bytes.
  EXPECT_NE(uninstaller.find(size + Pattern(3 * 2048, 'o')), std::string::npos);
  Uninstall();
  EXPECT_FALSE(components_->manager().Failed());
  EXPECT_TRUE(ReaderView(File(kA)) == ReaderView(archive));
}

TEST_F(DeleteTest, EachRecordDeletesFromTheArchiveItNames) {
  // Both archives hold the same names with different bytes, so a deletion from the wrong archive
  // would show.
  fake_.files.WriteWholeFile(kA, SaArchiveBytes({{"x.dff", 1, "a"}, {"y.dff", 2, "a"}}));
  fake_.files.WriteWholeFile(kB, SaArchiveBytes({{"x.dff", 1, "b"}, {"y.dff", 2, "b"}}));
  Package({Del("models\\a.img", "x.dff"), Del("models\\b.img", "y.dff")});
  Load();
  Start();
  ASSERT_EQ(ReaderView(File(kA)).size(), 1u);
  EXPECT_EQ(ReaderView(File(kA))[0].first, "y.dff");
  ASSERT_EQ(ReaderView(File(kB)).size(), 1u);
  EXPECT_EQ(ReaderView(File(kB))[0].first, "x.dff");
}

TEST_F(DeleteTest, DamagedArchiveFailsAndStaysAsItWas) {
  std::string damaged = SaArchiveBytes({{"x.dff", 1, "a"}});
  // Twenty bytes keep the header but not the 32-byte slot its count promises, since that slot
  // would end at byte 40.
  damaged.resize(20);  // the directory runs past the end
  fake_.files.WriteWholeFile(kA, damaged);
  Package({Del("models\\a.img", "x.dff")});
  Load();
  Start();
  EXPECT_TRUE(components_->manager().Failed());
  // Load fails before any write, so the bytes are untouched, and the damaged result fails the run.
  EXPECT_EQ(File(kA), damaged);
}

TEST_F(DeleteTest, MissingArchiveStopsSilently) {
  // No archive is written, so the San Andreas open reports unavailable, which stops the action
  // without failing or prompting.
  Package({Del("models\\a.img", "x.dff")});
  Load();
  Start();
  EXPECT_FALSE(components_->manager().Failed());
  EXPECT_TRUE(fake_.prompts.shown().empty());
}

TEST_F(DeleteTest, ViceCityDirectoryLivesInItsOwnFile) {
  std::string dir;
  // Two one-sector entries, x.dff at sector 0 and y.dff at 1, are packed as 32-byte entries into
  // the separate .dir file.
  for (auto [name, offset] : {std::pair{"x.dff", 0u}, {"y.dff", 1u}}) {
    std::uint8_t entry[32];
    img::PackEntry({offset, 1, name}, entry);
    dir.append(reinterpret_cast<const char*>(entry), 32);
  }
  const std::string data = Pattern(2048, 'x') + Pattern(2048, 'y');
  fake_.files.WriteWholeFile(std::string(kGame) + "models\\gta3.img", data);
  fake_.files.WriteWholeFile(std::string(kGame) + "models\\gta3.dir", dir);
  Package({Del("models\\gta3.img", "x.dff"), Del("models\\gta3.img", "z.dff")});

  // The manager is wired by hand with a version action and the Vice City delete, and it creates an
  // uninstaller.
  TWMActionManager manager(fake_.env());
  TWMModDescriptionData v1;
  TWMActionGTADeleteVC vc;
  v1.wActionManager(&manager);
  vc.wActionManager(&manager);
  manager.wCurrentLanguage("EN");
  manager.wFileName(kInstaller);
  manager.SetUninstallerPath(kUninstaller);
  manager.SetCreatingUninstaller(true);
  ASSERT_TRUE(manager.LoadData());
  manager.wGamePath(kGame);
  manager.Start();
  EXPECT_FALSE(manager.Failed());
  // The directory file loses x.dff's 32 bytes and y.dff's entry moves to the front, while the data
  // file stays byte for byte; x.dff's sector is saved in the uninstaller.
  EXPECT_EQ(File(std::string(kGame) + "models\\gta3.dir"), dir.substr(32));
  EXPECT_EQ(File(std::string(kGame) + "models\\gta3.img"), data);
  EXPECT_NE(File(kUninstaller).find(Pattern(2048, 'x')), std::string::npos);

  // Without the directory file the action shows "error" and stops.
  fake_.files.DeleteFile(std::string(kGame) + "models\\gta3.dir");
  fake_.files.DeleteFile(kUninstaller);
  // A second manager reads the same package, with no uninstaller path set.
  TWMActionManager again(fake_.env());
  TWMModDescriptionData v1b;
  TWMActionGTADeleteVC vcb;
  v1b.wActionManager(&again);
  vcb.wActionManager(&again);
  again.wFileName(kInstaller);
  ASSERT_TRUE(again.LoadData());
  again.wGamePath(kGame);
  again.Start();
  // Exactly one prompt shows that the action stops at the first record instead of trying z.dff as
  // well.
  ASSERT_EQ(fake_.prompts.shown().size(), 1u);
  EXPECT_EQ(fake_.prompts.shown()[0].text, "error");
}

// What a reader of a Vice City archive sees: each directory entry's name and its bytes.
std::vector<std::pair<std::string, std::string>> ViceCityView(const std::string& dir,
                                                              const std::string& data) {
  std::vector<std::pair<std::string, std::string>> view;
  ByteReader in(dir.data(), dir.size());
  // Parsing ends when ParseEntry fails.
  for (img::Entry e; img::ParseEntry(in, &e);) {
    // Offsets and sizes are in 2048-byte sectors, so x.dff at 1 with size 2 covers bytes 2048 to
    // 6143.
    const std::size_t start = std::size_t{e.offset} * 2048;
    const std::size_t size = std::size_t{e.size} * 2048;
    // An entry running past the data gives an empty view, which no expected view equals.
    if (start + size > data.size()) return {};
    view.emplace_back(e.name, data.substr(start, size));
  }
  return view;
}

// A window that holds the Vice City delete; its uninstaller puts entries back through the
// import action, the window's "N3".
struct ViceCityWindow {
  explicit ViceCityWindow(FakeEnv& fake) : manager(fake.env()) {
    // All three actions are attached to the window's own manager.
    for (TWMAction* a : std::initializer_list<TWMAction*>{&v1, &vc, &import}) {
      a->wActionManager(&manager);
    }
  }
  bool Run(FakeEnv& fake, const std::string& file) {
    manager.wCurrentLanguage("EN");
    manager.wFileName(file);
    manager.SetUninstallerPath(kUninstaller);
    // When the uninstaller itself is run, it already exists and is not created anew.
    manager.SetCreatingUninstaller(!fake.files.FileExists(kUninstaller));
    if (!manager.LoadData()) return false;
    manager.wGamePath(kGame);
    manager.Start();
    return !manager.Failed();
  }
  TWMActionManager manager;
  TWMModDescriptionData v1;
  TWMActionGTADeleteVC vc;
  TWMActionGTAInstallSA import;
};

TEST_F(DeleteTest, ViceCityUninstallPutsTheRemovedOneOfTwoEqualNamesBack) {
  const std::string data_path = std::string(kGame) + "models\\gta3.img";
  const std::string dir_path = std::string(kGame) + "models\\gta3.dir";
  std::string dir;
  for (auto [name, offset, size] :
       {std::tuple{"x.dff", 0u, 1u}, {"x.dff", 1u, 2u}, {"y.dff", 3u, 1u}}) {
    std::uint8_t entry[32];
    img::PackEntry({offset, size, name}, entry);
    dir.append(reinterpret_cast<const char*>(entry), 32);
  }
  const std::string data = Pattern(2048, '1') + Pattern(4096, '3') + Pattern(2048, 'y');
  std::uint8_t other[32];
  // other.dff points at sector 3, sharing y.dff's bytes, so appending it changes only the
  // directory file.
  img::PackEntry({3, 1, "other.dff"}, other);
  // Unchanged after the install, both files come back byte for byte; after another tool added
  // an entry, the removed entry comes back into its slot.
  for (const bool changed_since : {false, true}) {
    SCOPED_TRACE(changed_since);
    fake_.files.DeleteFile(kUninstaller);
    fake_.files.WriteWholeFile(data_path, data);
    fake_.files.WriteWholeFile(dir_path, dir);
    Package({Del("models\\gta3.img", "x.dff")});
    {
      ViceCityWindow window(fake_);
      ASSERT_TRUE(window.Run(fake_, kInstaller));
    }
    const auto view = ViceCityView(File(dir_path), File(data_path));
    ASSERT_EQ(view.size(), 2u);
    EXPECT_EQ(view[0].second, Pattern(2048, '1'));
    EXPECT_EQ(view[1].first, "y.dff");
    if (changed_since) {
      // An entry appended by another tool makes the directory differ from what the install left.
      fake_.files.WriteWholeFile(dir_path,
                                 File(dir_path) + std::string(reinterpret_cast<char*>(other), 32));
    }

    ViceCityWindow uninstall(fake_);
    ASSERT_TRUE(uninstall.Run(fake_, kUninstaller));
    if (changed_since) {
      // The removed x.dff is back in its slot, and other.dff stays after it, holding y.dff's
      // sector.
      auto expected = ViceCityView(dir, data);
      expected.emplace_back("other.dff", Pattern(2048, 'y'));
      EXPECT_TRUE(ViceCityView(File(dir_path), File(data_path)) == expected);
    } else {
      // Untouched since the install, the whole directory file comes back, and the data file never
      // changed.
      EXPECT_EQ(File(dir_path), dir);
      EXPECT_TRUE(File(data_path) == data);
    }
  }
}

}  // namespace
}  // namespace quillon::gametest
