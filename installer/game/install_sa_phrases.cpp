/*
 * Holds the phrase lists of the archive actions, per language: one list for the import and one for
 * deleting from an archive. Each list is numbered from 1 in the order written, as the test's texts
 * show: Phrase(1) and Phrase(22) open the readme lines, Phrase(14) gives "[Game folder]" and
 * Phrase(21) gives the folder prefix "To import to ". Every language must therefore keep each
 * entry at its position, empty ones included.
 */
#include "installer/game/install_sa_phrases.h"

#include "installer/package/lang_source.h"
#include "installer/package/publisher.h"

namespace quillon {
namespace {

// Joins the publisher's site address with a page path, so each language's download lines point at
// that language's own pages.
std::string Site(const char* page) { return std::string(publisher::kSiteAddress) + page; }

}  // namespace

// Entry 18 is empty in English and Russian but "installiert" in German, where the verb closes the
// sentence begun by entries 15 and 16. The first entry ends with a space, and WriteToReadme adds
// another before the archive path, which gives the two spaces in "archive -  [Game folder]".
std::vector<std::string> InstallSALangList() {
  // Phrases 2, 3, 6, 11 and 13 are kept for their numbers; nothing reads them.
  return MakeLangList({
      {"en",
       {
           "With the IMGTool 2.0 or Crazy IMG Editor program import files from the folder  %dir%  "
           "into the archive - ",
           "",
           "",
           "You can download IMGTool 2.0 here: " + Site("/en/files/imgtool-2-0/"),
           "Crazy IMG Editor is on the page: " + Site("/en/files/crazy-img-editor/"),
           "",
           "Importing files into the game archive:",
           "Error!",
           "One of the files is locked by another process!",
           "Error code -",
           "",
           "Unable to complete import in IMG archive!",
           "",
           "[Game folder]",
           "You have not installed",
           "Skin Selector",
           Site("/en/files/skin-selector/"),
           "",
           "Importing file Into IMG:  ",
           "Error imporing file:",
           "To import to ",
           "Files from the folder  %dir% to be imported into the archive - ",
       }},
      {"ru",
       {
           "С помощью программы IMGTool 2.0 или Crazy IMG Editor импортируйте файлы из папки %dir% "
           "в архив - ",
           "",
           "",
           "Скачать IMGTool 2.0 можно здесь: " + Site("/ru/files/imgtool-2-0/"),
           "Crazy IMG Editor находится на странице: " + Site("/ru/files/crazy-img-editor/"),
           "",
           "Импорт файлов в игровой архив: ",
           "Ошибка!",
           "Один из файлов заблокирован другим процессом!",
           "Код ошибки -",
           "",
           "Не удается завершить операцию импорта в IMG архив!",
           "",
           "[Папка с игрой]",
           "У вас не установлен",
           "Skin Selector",
           Site("/ru/files/skin-selector/"),
           "",
           "Импорт файла в IMG:  ",
           "Ошибка импорта файла: ",
           "Импортировать в ",
           "файлы из папки %dir% в архив - ",
       }},
      {"de",
       {
           "Mit dem Programm IMGTool 2.0 oder Crazy IMG Editor importieren Sie Dateien aus dem "
           "Ordner %dir% Datei(en) in das Archiv ",
           "",
           "",
           "IMGTool 2.0 koennen Sie hier herunterladen: " + Site("/de/files/imgtool-2-0/"),
           "Crazy IMG Editor finden Sie auf der Seite: " + Site("/de/files/crazy-img-editor/"),
           "",
           "Importieren von Dateien in das Spiel-Archiv:",
           "Error!",
           "Eine\u00A0Datei wird von einem anderen Prozess gesperrt!",
           "Fehlercode -",
           "",
           "Der Import in das IMG Archiv kann nicht vervollstandigt werden!",
           "",
           "[Ordner mit dem Spiel]",
           "Sie haben nicht den",
           "Skin Selektor",
           Site("/de/files/skin-selector/"),
           "installiert",
           "Importieren Datei in IMG:  ",
           "Beim Import der Datei ist ein Fehler aufgetreten:  ",
           "Import in ",
           "Dateien aus dem Ordner %dir%  in das Archiv",
       }},
  });
}

// One phrase per language, so Phrase(1) is the only number this list answers.
std::vector<std::string> DeleteImgLangList() {
  return MakeLangList({
      {"en", {"Deleting file from IMG:  "}},
      {"ru", {"Удаление файла из IMG:  "}},
      {"de", {"Löschen Datei Von IMG:    "}},
  });
}

}  // namespace quillon
