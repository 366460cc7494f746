/*
 * Runs whole packages through the engine rig against a fake file system and checks the archive
 * import end to end. Each test writes a starting archive and builds a package of V records and N3
 * record groups with Package or PackageBytes. It then calls Load and Start (Start(false) for
 * manual mode) and reads the result back through ReaderView, the uninstaller's file and the fake
 * prompts. Restoring is checked by comparing the archive's view after Uninstall, or after running
 * the loaded uninstaller, with the view before the install.
 */
#include "installer/game/install_sa.h"

#include "installer/game/testing/game_fixture.h"
#include "installer/game/testing/engine_rig.h"
#include "installer/util/text.h"

namespace quillon::gametest {
namespace {

using testing::PackageBytes;

const std::string kGta3 = std::string(kGame) + "models\\gta3.img";
const std::string kSkin = std::string(kGame) + "cleo\\skin.img";

// Five entries in one archive. The second field steps by the sectors each entry's data fills: the
// 4096-byte infernus.dff at 2 puts infernus.txd at 4, and cheetah.txd's 3000 bytes take sectors 6
// and 7.
std::string Gta3Archive() {
  return SaArchiveBytes({{"a.dff", 1, Pattern(2048, 'a')},
                         {"infernus.dff", 2, Pattern(4096, 'i')},
                         {"infernus.txd", 4, Pattern(2048, 't')},
                         {"cheetah.dff", 5, Pattern(2048, 'c')},
                         {"cheetah.txd", 6, Pattern(3000, 'h')}});
}

class InstallSATest : public PackageRun {
 protected:
  // V1 and V3 (and V6 when given), then the N3 records.
  void Package(std::uint32_t type, const std::vector<Tag>& tags,
               const std::vector<std::vector<std::uint8_t>>& records,
               const std::vector<std::uint8_t>& v6 = {}) {
    PackageBytes p;
    // Count first says how many V records follow, two or three with the catalogue; then a single
    // N3 group holds every record.
    p.Count(v6.empty() ? 2 : 3).Raw('V', 1, V1(type)).Raw('V', 3, V3(tags));
    if (!v6.empty()) p.Raw('V', 6, v6);
    p.Count(1).Raw('N', 3, Records(records));
    Install(p);
  }

  // A catalogue of one page with Infernus (400), Cheetah (401) and Skin (43948), each naming its
  // model's two files.
  std::vector<std::uint8_t> Catalogue(std::uint32_t flags = 216584) {
    return V6Payload(flags, {{1, "[1]\nen=All\n",
                              {{400, "png400", Sheet(400, "Infernus", {"infernus.dff", "infernus.txd"})},
                               {401, "png401", Sheet(401, "Cheetah", {"cheetah.dff", "cheetah.txd"})},
                               {43948, "pngskin", Sheet(43948, "Skin", {"null", "null"})}}}});
  }
};

TEST_F(InstallSATest, ReplacesAndAddsAndTheUninstallerRestoresEveryEntry) {
  fake_.files.WriteWholeFile(kGta3, Gta3Archive());
  const auto before = ReaderView(Gta3Archive());
  const std::string replaced = Pattern(5000, 'R');
  const std::string added = Pattern(100, 'N');
  // A package whose reserved bytes look like an uninstaller's restore mark: the reverse record
  // must still replace the original, not add a second entry.
  std::vector<std::uint8_t> marked = ImgRecord("models\\gta3.img", "INFERNUS.DFF", replaced);
  ImgFileRecord mark;
  mark.MarkRestore(ImgFileRecord::ArchiveKind::kSanAndreas, 0);
  std::copy_n(mark.bytes.begin() + ImgFileRecord::kReservedOffset, 50,
              marked.begin() + ImgFileRecord::kReservedOffset);
  Package(0, {}, {marked, ImgRecord("models\\gta3.img", "new.dff", added),
                  ImgRecord("models\\gta3.img", "infernus.dff", Pattern(10, 'x'))});
  Load();
  Start();
  ASSERT_FALSE(components_->manager().Failed());

  const auto after = ReaderView(File(kGta3));
  ASSERT_EQ(after.size(), 6u);
  EXPECT_EQ(after[1].first, "infernus.dff");
  // Only the last write counts: 10 bytes padded with 2038 zeros fill one 2048-byte sector.
  EXPECT_EQ(after[1].second, Pattern(10, 'x') + std::string(2038, '\0'));
  EXPECT_EQ(after[5].first, "new.dff");
  EXPECT_EQ(after[5].second.substr(0, 100), added);
  // The original was saved once, with its own bytes; the added entry has a delete record.
  const std::string uninstaller = File(kUninstaller);
  EXPECT_NE(uninstaller.find(Pattern(4096, 'i')), std::string::npos);
  // The first replacement's data never reaches the uninstaller, because the original had already
  // been saved.
  EXPECT_EQ(uninstaller.find(replaced), std::string::npos);
  // INFERNUS.DFF and infernus.dff count once, case ignored, beside new.dff.
  EXPECT_EQ(components_->manager().BackedUpList().size(), 2u);

  Uninstall();
  ASSERT_FALSE(components_->manager().Failed());
  EXPECT_TRUE(ReaderView(File(kGta3)) == before);
}

TEST_F(InstallSATest, DamagedArchiveFailsTheRunAndRollbackLeavesEveryArchiveAsItWas) {
  const std::string cutscene = std::string(kGame) + "models\\cutscene.img";
  fake_.files.WriteWholeFile(kGta3, Gta3Archive());
  std::string damaged = Gta3Archive();
  // The layout is 8 header bytes, then 32 bytes per entry, so this is the first byte of entry 2,
  // infernus.txd, the low byte of its sector offset; sector 90 lies far past the archive's eight
  // sectors.
  damaged[8 + 32 * 2] = 90;  // infernus.txd's data beyond the end
  fake_.files.WriteWholeFile(cutscene, damaged);
  PackageBytes p;
  // One V record, then two N3 groups; the second group fails, and the first group's changes to
  // gta3.img must be rolled back.
  p.Count(1).Raw('V', 1, V1(0)).Count(2);
  p.Raw('N', 3, Records({ImgRecord("models\\gta3.img", "a.dff", Pattern(9000, 'A')),
                         ImgRecord("models\\gta3.img", "fresh.dff", Pattern(9, 'F'))}));
  p.Raw('N', 3, Records({ImgRecord("models\\cutscene.img", "a.dff", Pattern(10, 'B'))}));
  Install(p);
  Load();
  Start();

  TWMActionManager& m = components_->manager();
  EXPECT_TRUE(m.Failed());
  EXPECT_EQ(File(cutscene), damaged);
  EXPECT_TRUE(ReaderView(File(kGta3)) == ReaderView(Gta3Archive()));
  ASSERT_EQ(fake_.prompts.shown().size(), 1u);
  // The box joins phrase 12, a newline, phrase 10 and the error code.
  EXPECT_EQ(fake_.prompts.shown()[0].text,
            "Unable to complete import in IMG archive!\nError code - 13");
  EXPECT_EQ(fake_.prompts.shown()[0].title, "Error!");
  EXPECT_NE(std::find_if(log_.begin(), log_.end(),
                         [](const std::string& l) { return l.find("lies outside") != std::string::npos; }),
            log_.end());
}

TEST_F(InstallSATest, LockedArchiveShowsTheLockPhrase) {
  fake_.files.WriteWholeFile(kGta3, Gta3Archive());
  fake_.files.Lock(kGta3, err::kLockViolation);
  Package(0, {}, {ImgRecord("models\\gta3.img", "a.dff", "x")});
  Load();
  Start();
  ASSERT_EQ(fake_.prompts.shown().size(), 1u);
  // Here the lock phrase, phrase 9, follows phrase 12 after a space, with no error code.
  EXPECT_EQ(fake_.prompts.shown()[0].text,
            "Unable to complete import in IMG archive! One of the files is locked by another process!");
  EXPECT_TRUE(components_->manager().Failed());
}

// With no archive at all the run fails; silent mode only suppresses the box.
TEST_F(InstallSATest, SilentRunStillFailsWithoutAMessage) {
  Package(0, {}, {ImgRecord("models\\gta3.img", "a.dff", "x")});  // no archive at all
  Load();
  components_->manager().SetSilent(true);
  Start();
  EXPECT_TRUE(components_->manager().Failed());
  EXPECT_TRUE(fake_.prompts.shown().empty());
}

TEST_F(InstallSATest, ModelChosenAfterTheDefaultGivesItsNamesAndReachesTheUninstaller) {
  fake_.files.WriteWholeFile(kGta3, Gta3Archive());
  Package(0, {{10, 400, ""}},
          {ImgRecord("models\\gta3.img", "infernus.dff", Pattern(100, '1')),
           ImgRecord("models\\gta3.img", "infernus.txd", Pattern(100, '2'))},
          Catalogue());
  EngineComponents& c = Load();
  EXPECT_EQ(c.lblReplaseModel.ChosenNumber(), 400u);
  const auto& images = c.lblReplaseModel.Pages()[0].images;
  // The user picks Cheetah over the default Infernus, so the two records named after infernus land
  // in entries 3 and 4.
  c.lblReplaseModel.ImageClick("Cheetah", 401, 1, images[1].sheet);
  Start();
  ASSERT_FALSE(c.manager().Failed());

  const auto view = ReaderView(File(kGta3));
  EXPECT_TRUE(view[1].second == Pattern(4096, 'i'));  // infernus untouched
  EXPECT_EQ(view[3].second.substr(0, 100), Pattern(100, '1'));
  EXPECT_EQ(view[4].second.substr(0, 100), Pattern(100, '2'));

  EngineComponents& u = Load(kUninstaller);
  // The uninstaller carries the chosen model as tag 10 and shows only its picture, with the
  // replace button hidden.
  EXPECT_EQ(u.manager().DescriptionStore().ReadString("XTags", "10_ID", ""), "401");
  ASSERT_EQ(u.lblReplaseModel.Pages().size(), 1u);
  ASSERT_EQ(u.lblReplaseModel.Pages()[0].images.size(), 1u);
  EXPECT_EQ(u.lblReplaseModel.Pages()[0].images[0].picture, std::vector<std::uint8_t>({'p', 'n', 'g', '4', '0', '1'}));
  EXPECT_EQ(u.lblReplaseModel.ChosenNumber(), 401u);
  EXPECT_FALSE(u.lblReplaseModel.ReplaceButtonVisible());
  Start();
  EXPECT_TRUE(ReaderView(File(kGta3)) == ReaderView(Gta3Archive()));
}

TEST_F(InstallSATest, TagTenZeroAndAChosenModelGiveTheChoiceToTheUninstallersTags) {
  fake_.files.WriteWholeFile(kGta3, Gta3Archive());
  Package(0, {{10, 0, ""}, {3, 0, "Author"}}, {ImgRecord("models\\gta3.img", "x.dff", "x")},
          Catalogue());
  EngineComponents& c = Load();
  ASSERT_EQ(c.lblReplaseModel.Pages()[0].images.size(), 1u);  // the catalogue stops at model 1
  c.lblReplaseModel.ImageClick("Infernus", 400, 0, c.lblReplaseModel.Pages()[0].images[0].sheet);
  Start();
  const std::string uninstaller = File(kUninstaller);
  // A 12-byte tag: 10 and 400 as 32-bit values, then four zero bytes.
  std::string tag(12, '\0');
  StoreU32(reinterpret_cast<std::uint8_t*>(tag.data()), 10);
  StoreU32(reinterpret_cast<std::uint8_t*>(tag.data()) + 4, 400);
  EXPECT_NE(uninstaller.find(tag), std::string::npos);
  EngineComponents& u = Load(kUninstaller);
  // Tag 3 reaches both the XTags section and the author field of the uninstaller's description.
  EXPECT_EQ(u.manager().DescriptionStore().ReadString("XTags", "3", ""), "Author");
  EXPECT_EQ(u.manager().DescriptionStore().ReadString("AUTOR_DESCRIPTION", "AUTOR_NAME", ""), "Author");
}

TEST_F(InstallSATest, SkinModelGoesToTheSkinArchiveOrFailsWithTheLink) {
  fake_.files.WriteWholeFile(kGta3, Gta3Archive());
  Package(0, {{10, 400, ""}}, {ImgRecord("models\\gta3.img", "infernus.dff", Pattern(10, 's'))},
          Catalogue());
  EngineComponents& c = Load();
  c.manager().wGamePath(kGame);  // the window knows the game folder before the user chooses
  const std::string skin_sheet = c.lblReplaseModel.Pages()[0].images[2].sheet;
  // Without the skin archive the choice is refused with the warning and its link.
  c.lblReplaseModel.ImageClick("Skin", 43948, 2, skin_sheet);
  EXPECT_EQ(c.lblReplaseModel.ChosenNumber(), 400u);
  ASSERT_EQ(fake_.prompts.shown().size(), 1u);
  EXPECT_EQ(fake_.prompts.shown()[0].title, "Attention!");
  EXPECT_EQ(fake_.prompts.shown()[0].icon, PromptIcon::kWarning);
  EXPECT_EQ(fake_.prompts.shown()[0].text.rfind("You have not installed Skin Selector", 0), 0u);

  // An empty archive at the skin path is enough for the choice to be accepted.
  fake_.files.WriteWholeFile(kSkin, SaArchiveBytes({}));
  c.lblReplaseModel.ImageClick("Skin", 43948, 2, skin_sheet);
  EXPECT_EQ(c.manager().DescriptionStore().ReadString("RPM", "REPLASE_MODEL", ""), "43948");
  Start();
  ASSERT_FALSE(c.manager().Failed());
  const auto view = ReaderView(File(kSkin));
  ASSERT_EQ(view.size(), 1u);
  // The added entry's name is checked exactly as written, prefix included, while gta3.img stays as
  // it was.
  EXPECT_EQ(view[0].first, "144909_infernus.dff");
  EXPECT_TRUE(ReaderView(File(kGta3)) == ReaderView(Gta3Archive()));

  // The skin archive gone by the time of the install: the run fails with the error link box.
  fake_.files.DeleteFile(kSkin);
  fake_.files.DeleteFile(kUninstaller);
  // Cleared so that the count below holds only this run's box.
  fake_.prompts.Clear();
  Package(0, {{10, 43948, ""}}, {ImgRecord("models\\gta3.img", "infernus.dff", Pattern(10, 's'))},
          Catalogue());
  EXPECT_EQ(Load().lblReplaseModel.ChosenNumber(), 43948u);  // the default is no choice to refuse
  Start();
  EXPECT_TRUE(components_->manager().Failed());
  ASSERT_EQ(fake_.prompts.shown().size(), 1u);
  EXPECT_EQ(fake_.prompts.shown()[0].title, "Error!");
  EXPECT_TRUE(ReaderView(File(kGta3)) == ReaderView(Gta3Archive()));
}

TEST_F(InstallSATest, ManualModeExtractsOneFolderPerArchiveAndWritesTheReadme) {
  Package(0, {}, {ImgRecord("models\\gta3.img", "a.dff", "A"),
                  ImgRecord("other\\gta3.img", "b.dff", "B"),
                  ImgRecord("models\\gta3.img", "c.dff", "C")});
  Load();
  // Start(false) runs manual mode: nothing is imported, and the files go into per-archive folders.
  Start(false);
  const std::string base = std::string(kGame) + "mod\\";
  EXPECT_EQ(File(base + "To import to gta3.img\\a.dff"), "A");
  EXPECT_EQ(File(base + "To import to gta3.img\\c.dff"), "C");
  // b.dff's archive, other\gta3.img, has the same file name as models\gta3.img, so it gets the
  // folder numbered 2, while c.dff went back to the first folder.
  EXPECT_EQ(File(base + "To import to gta3.img(2)\\b.dff"), "B");
  const std::string readme = File(base + "readme.txt");
  // The first readme line uses phrase 1 and later ones phrase 22, each with %dir% replaced by the
  // quoted folder name.
  EXPECT_NE(readme.find("With the IMGTool 2.0 or Crazy IMG Editor program import files from the "
                        "folder  \"To import to gta3.img\"  into the archive -  [Game folder]\\models\\gta3.img"),
            std::string::npos)
      << readme;
  EXPECT_NE(readme.find("Files from the folder  \"To import to gta3.img(2)\" to be imported into the "
                        "archive -  [Game folder]\\other\\gta3.img"),
            std::string::npos)
      << readme;
  // Manual mode never creates the archive.
  EXPECT_FALSE(fake_.files.FileExists(kGta3));
}

TEST_F(InstallSATest, OverlongNamesNeverReachADirectoryEntry) {
  fake_.files.WriteWholeFile(kGta3, Gta3Archive());
  // The name has 24 characters, the full size of an entry's name field; the run fails and the
  // archive is left unchanged byte for byte.
  Package(0, {}, {ImgRecord("models\\gta3.img", "a_name_of_twenty_four.df", "x")});
  Load();
  Start();
  EXPECT_TRUE(components_->manager().Failed());
  EXPECT_EQ(File(kGta3), Gta3Archive());
}

}  // namespace
}  // namespace quillon::gametest
