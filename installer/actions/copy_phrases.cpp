#include "installer/actions/copy_phrases.h"

#include "installer/package/lang_source.h"

namespace quillon {

std::vector<std::string> CopyActionLangList() {
  // Phrases 8 and 9 are kept for the numbering only. The French list stops at phrase 11 with
  // 4 and 6-11 empty, so French boxes and log lines read partly empty, as they always have.
  return MakeLangList({
      {"en",
       {
           "All contents of the folder %14% copy into the game folder confirming the replacement.",
           "To copy to ",
           "Copying files to the game folder:",
           "Out of disk space!",
           "Error!",
           "One of the files is locked by another process!",
           "Error code -",
           "Original of the replaceable file cannot be saved!",
           "Out of disk space!",
           "Copying cannot be completed!",
           "The previous actions will be rolled back",
           "Copying a file:  ",
           "Error copying file:  ",
           "game folder",
           "If You wish to be able to remove a modification, make sure You save original copies "
           "of the replaced files safely.",
           "All contents of the folder %14% copy into the folder:%15% confirming the replacement.",
       }},
      {"ru",
       {
           "Все содержимое папки %14% скопируйте в папку с игрой и если потребуется подтвердите "
           "замену.",
           "Скопировать в папку ",
           "Копирование файлов в папку с игрой: ",
           "Недостаточно места на диске!",
           "Ошибка!",
           "Один из файлов заблокирован другим процессом!",
           "Код ошибки -",
           "Оригинал заменяемого файла не может быть сохранен!",
           "Недостаточно места на диске!",
           "Не удается завершить операцию копирования!",
           "Будет произведен откат предыдущих действий.",
           "Копирование файла:  ",
           "Ошибка копирования файла:   ",
           "с игрой",
           "Если хотите иметь возможность удалить модификацию, то не забудьте сохранить в "
           "надежное место оригинальные копии заменяемых файлов.",
           "Все содержимое папки %14% скопируйте в %15% и если потребуется подтвердите замену.",
       }},
      {"fr",
       {
           "Tout le contenu du dossier %14% copiez dans le dossier du jeu en confirmant le "
           "remplacement.",
           "Copier dans ",
           "Copie des fichiers dans le dossier du jeu:",
           "",
           "Erreur!",
           "",
           "",
           "",
           "",
           "",
           "",
       }},
      {"de",
       {
           "Alle Inhalte des Ordners %14% Kopieren Sie in den Spiel-Ordner den Ersatz bestaetigt.",
           "Kopieren in den ",
           "Kopieren von Dateien in den Spiel-Ordner:",
           "Kein Freier Speicherplatz!",
           "Irrung",
           "Eine Datei wird von einem anderen Prozess gesperrt!",
           "Fehlercode-",
           "Original der ersetzbaren Datei kann nicht gespeichert werden!",
           "Kein Freier Speicherplatz!",
           "Kopieren kann nicht abgeschlossen werden!",
           "Die vorangegangen Aktionen werden zuruckgesetzt",
           "Kopieren der Datei:   ",
           "Fehler beim Kopieren der Datei:   ",
           "Spiel-Ordner",
           " Wenn Sie in der Lage sein, die Aenderung zu entfernen, stellen Sie sicher, dass Sie "
           "die Original-Kopien ersetzten Dateien an einem sicheren Ort erhalten.",
           "Alle Inhalte des Ordners %14% Kopieren Sie in den Ordner:%15% den Ersatz bestaetigt.",
       }},
  });
}

std::vector<std::string> DeleteActionLangList() {
  // Phrases 1-3 and 9-10 are kept for the numbering only.
  return MakeLangList({
      {"en",
       {
           "Remove the following files from the game folder:",
           "Attention! If you want to be able to delete the modification, do not forget to store "
           "copies of deleted files in a safe place.",
           "Deleting files",
           "Unable to complete the deletion!",
           "Error!",
           "The previous actions will be rolled back.",
           "One of the files is locked by another process!",
           "Error code -",
           "Original of the replaceable file cannot be saved!",
           "Out of disk space!",
           "Deleting a file:   ",
       }},
      {"ru",
       {
           "Удалите из папки с игрой следующие файлы:",
           "Внимание! Если хотите иметь возможность удалить модификацию, не забудьте сохранить "
           "копии удаляемых файлов в надежном месте.",
           "Удаление файлов",
           "Невозможно завершить операцию удаления!",
           "Ошибка!",
           " Будет произведен откат предыдущих действий.",
           "Один из файлов заблокирован другим процессом!",
           "Код ошибки -",
           "Оригинал заменяемого файла не может быть сохранен!",
           "Недостаточно места на диске!",
           "Удаление файла:  ",
       }},
      {"de",
       {
           "Entfernen Sie die folgenden Dateien aus dem Spiele Ordner:",
           "Achtung! Wenn Sie die Modifikation entfernen moechten, bewahren Sie Kopien der "
           "geloeschten Dateien an einem sicheren Ort auf.",
           "Dateien loschen",
           "Das Loschen kann nicht abgeschlossen werden!",
           "Irrung!",
           " Die vorangegangen Aktionen werden zuruckgesetzt.",
           "Eine Datei wird von einem anderen Prozess gesperrt!",
           "Fehlercode-",
           "Original der ersetzbaren Datei kann nicht gespeichert werden!",
           "Kein Freier Speicherplatz!",
           "Löschen der Datei:     ",
       }},
  });
}

}  // namespace quillon
