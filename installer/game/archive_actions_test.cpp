// Import and delete together: log lines, repeated changes of one entry in a run, names that fill
// the whole name field, and the phrase texts.
#include "installer/game/delete_img.h"
#include "installer/game/install_sa.h"
#include "installer/game/install_sa_phrases.h"
#include "installer/game/testing/game_fixture.h"
#include "installer/game/testing/engine_rig.h"

namespace quillon::gametest {
namespace {

using testing::PackageBytes;

const std::string kGta3 = std::string(kGame) + "models\\gta3.img";

std::string SmallArchive() {
  return SaArchiveBytes({{"a.dff", 1, Pattern(2048, 'a')},
                         {"b.dff", 2, Pattern(4096, 'b')},
                         {"c.txd", 6, Pattern(3000, 'c')}});
}

class ArchiveActionsTest : public PackageRun {
 protected:
  struct Step {
    char action;  // '3' import, '4' delete
    std::string name;
    std::string data;
  };
  // One action record per step, each for models\gta3.img.
  void Package(const std::vector<Step>& steps) {
    PackageBytes p;
    p.Count(1).Raw('V', 1, V1(0)).Count(static_cast<std::uint32_t>(steps.size()));
    for (const Step& s : steps) {
      p.Raw('N', s.action == '3' ? 3 : 4,
            Records({ImgRecord("models\\gta3.img", s.name, s.data, s.action == '3')}));
    }
    Install(p);
  }
};

// The first change of an entry in a run is the one its reverse record undoes; later changes of
// the same entry in that run add nothing the uninstaller would take for an original.
TEST_F(ArchiveActionsTest, RepeatedChangesOfOneEntryInARunAreUndone) {
  const struct {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"a new name imported twice", {{'3', "new.dff", Pattern(100, 'x')}, {'3', "new.dff", Pattern(5000, 'y')}}},
      {"a new name imported under two spellings",
       {{'3', "new.dff", Pattern(100, 'x')}, {'3', "NEW.DFF", Pattern(10, 'y')}}},
      {"a replaced entry imported twice",
       {{'3', "b.dff", Pattern(100, 'x')}, {'3', "B.DFF", Pattern(7000, 'y')}}},
      {"a new name imported, then deleted",
       {{'3', "new.dff", Pattern(100, 'x')}, {'4', "new.dff", ""}}},
      {"a replaced entry deleted", {{'3', "b.dff", Pattern(100, 'x')}, {'4', "b.dff", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fake_.files.DeleteFile(kUninstaller);
    fake_.files.WriteWholeFile(kGta3, SmallArchive());
    Package(c.steps);
    Load();
    Start();
    ASSERT_FALSE(components_->manager().Failed());
    Uninstall();
    ASSERT_FALSE(components_->manager().Failed());
    EXPECT_TRUE(File(kGta3) == SmallArchive());
  }
}

// The window's log shows wData followed by wPath: the caption, then the file name.
TEST_F(ArchiveActionsTest, LogLinesReadCaptionThenFileName) {
  const struct {
    const char* language;
    const char* importing;
    const char* failed;
    const char* extracting;
    const char* deleting;
  } languages[] = {
      {"EN", "Importing file Into IMG:  ", "Error imporing file:", "Extracting:   ",
       "Deleting file from IMG:  "},
      {"RU", "Импорт файла в IMG:  ", "Ошибка импорта файла: ", "Извлечение:  ",
       "Удаление файла из IMG:  "},
      {"DE", "Importieren Datei in IMG:  ", "Beim Import der Datei ist ein Fehler aufgetreten:  ",
       "Extrahieren:   ", "Löschen Datei Von IMG:    "},
  };
  auto has = [this](const std::string& line) {
    return std::find(log_.begin(), log_.end(), line) != log_.end();
  };
  for (const auto& l : languages) {
    SCOPED_TRACE(l.language);
    auto run = [&](bool automatic) {
      log_.clear();
      fake_.files.DeleteFile(kUninstaller);
      Load().manager().wCurrentLanguage(l.language);
      Start(automatic);
    };
    fake_.files.WriteWholeFile(kGta3, SmallArchive());
    Package({{'3', "a.dff", "A"}, {'4', "b.dff", ""}});
    run(true);
    EXPECT_TRUE(has(std::string(l.importing) + "a.dff"));
    EXPECT_TRUE(has(std::string(l.deleting) + "b.dff"));

    run(false);
    EXPECT_TRUE(has(std::string(l.extracting) + "a.dff"));

    fake_.files.DeleteFile(kGta3);
    Package({{'3', "a.dff", "A"}});
    run(true);
    EXPECT_TRUE(has(std::string(l.failed) + "a.dff"));

    // The skin archive missing in the skin case.
    log_.clear();
    fake_.files.DeleteFile(kUninstaller);
    EngineComponents& c = Load();
    c.manager().wCurrentLanguage(l.language);
    c.manager().DescriptionStore().WriteString("N3", "0", "x.dff");
    c.manager().DescriptionStore().WriteString("RPM", "REPLASE_MODEL", "43948");
    Start();
    EXPECT_TRUE(has(std::string(l.failed) + "144909_a.dff"));
  }
}

// Other tools fill the whole 24-byte name field, leaving no terminator: such an archive is
// read, imported into and deleted from like any other, and the uninstaller puts it back.
TEST_F(ArchiveActionsTest, NamesFillingTheWholeFieldAreValid) {
  const std::string full = "a_name_of_twenty_four.df";
  ASSERT_EQ(full.size(), 24u);
  const std::string archive = SaArchiveBytes({{full, 1, Pattern(2048, 'f')},
                                              {"b.dff", 2, Pattern(2048, 'b')},
                                              {"another_name_of_24_b.txd", 3, Pattern(4096, 't')}});
  ASSERT_EQ(archive.substr(8 + 8, 24), full);  // no terminator in the field
  fake_.files.WriteWholeFile(kGta3, archive);
  Package({{'3', "new.dff", Pattern(300, 'n')},
           {'3', "ANOTHER_NAME_OF_24_B.TXD", Pattern(5000, 'r')},
           {'4', full, ""}});
  Load();
  Start();
  ASSERT_FALSE(components_->manager().Failed());
  const auto view = ReaderView(File(kGta3));
  ASSERT_EQ(view.size(), 3u);
  EXPECT_EQ(view[0].first, "b.dff");
  EXPECT_EQ(view[1].first, "ANOTHER_NAME_OF_24_B.TXD");
  EXPECT_EQ(view[1].second.substr(0, 5000), Pattern(5000, 'r'));
  EXPECT_EQ(view[2].first, "new.dff");

  Uninstall();
  ASSERT_FALSE(components_->manager().Failed());
  EXPECT_TRUE(File(kGta3) == archive);

  // A new entry still gets a terminator: a 24-character name from a package is refused.
  fake_.files.DeleteFile(kUninstaller);
  Package({{'3', "a_new_name_of_twenty_4.x", "x"}});
  Load();
  Start();
  EXPECT_TRUE(components_->manager().Failed());
  EXPECT_TRUE(ReaderView(File(kGta3)) == ReaderView(archive));
}

TEST(ArchivePhrasesTest, PhrasesAreVerbatim) {
  TWMLangSource import;
  import.SetLangList(InstallSALangList());
  TWMLangSource remove;
  remove.SetLangList(DeleteImgLangList());
  const struct {
    const TWMLangSource* source;
    const char* language;
    int n;
    const char* text;
  } cases[] = {
      {&import, "EN", 1, "With the IMGTool 2.0 or Crazy IMG Editor program import files from the folder  %dir%  into the archive - "},
      {&import, "RU", 1, "С помощью программы IMGTool 2.0 или Crazy IMG Editor импортируйте файлы из папки %dir% в архив - "},
      {&import, "DE", 1, "Mit dem Programm IMGTool 2.0 oder Crazy IMG Editor importieren Sie Dateien aus dem Ordner %dir% Datei(en) in das Archiv "},
      {&import, "EN", 7, "Importing files into the game archive:"},
      {&import, "RU", 7, "Импорт файлов в игровой архив: "},
      {&import, "DE", 7, "Importieren von Dateien in das Spiel-Archiv:"},
      {&import, "EN", 8, "Error!"},
      {&import, "RU", 8, "Ошибка!"},
      {&import, "DE", 8, "Error!"},
      {&import, "EN", 9, "One of the files is locked by another process!"},
      {&import, "RU", 9, "Один из файлов заблокирован другим процессом!"},
      {&import, "DE", 9, "Eine\xC2\xA0" "Datei wird von einem anderen Prozess gesperrt!"},
      {&import, "EN", 10, "Error code -"},
      {&import, "RU", 10, "Код ошибки -"},
      {&import, "DE", 10, "Fehlercode -"},
      {&import, "EN", 12, "Unable to complete import in IMG archive!"},
      {&import, "RU", 12, "Не удается завершить операцию импорта в IMG архив!"},
      {&import, "DE", 12, "Der Import in das IMG Archiv kann nicht vervollstandigt werden!"},
      {&import, "EN", 14, "[Game folder]"},
      {&import, "RU", 14, "[Папка с игрой]"},
      {&import, "DE", 14, "[Ordner mit dem Spiel]"},
      {&import, "EN", 15, "You have not installed"},
      {&import, "RU", 15, "У вас не установлен"},
      {&import, "DE", 15, "Sie haben nicht den"},
      {&import, "EN", 16, "Skin Selector"},
      {&import, "RU", 16, "Skin Selector"},
      {&import, "DE", 16, "Skin Selektor"},
      {&import, "EN", 18, ""},
      {&import, "RU", 18, ""},
      {&import, "DE", 18, "installiert"},
      {&import, "EN", 19, "Importing file Into IMG:  "},
      {&import, "RU", 19, "Импорт файла в IMG:  "},
      {&import, "DE", 19, "Importieren Datei in IMG:  "},
      {&import, "EN", 20, "Error imporing file:"},
      {&import, "RU", 20, "Ошибка импорта файла: "},
      {&import, "DE", 20, "Beim Import der Datei ist ein Fehler aufgetreten:  "},
      {&import, "EN", 21, "To import to "},
      {&import, "RU", 21, "Импортировать в "},
      {&import, "DE", 21, "Import in "},
      {&import, "EN", 22, "Files from the folder  %dir% to be imported into the archive - "},
      {&import, "RU", 22, "файлы из папки %dir% в архив - "},
      {&import, "DE", 22, "Dateien aus dem Ordner %dir%  in das Archiv"},
      {&remove, "EN", 1, "Deleting file from IMG:  "},
      {&remove, "RU", 1, "Удаление файла из IMG:  "},
      {&remove, "DE", 1, "L\xC3\xB6schen Datei Von IMG:    "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.source->LangPhrase(c.n, c.language), c.text) << c.language << " " << c.n;
  }
}

}  // namespace
}  // namespace quillon::gametest
