#include "installer/package/text_file.h"

#include "installer/platform/whole_file.h"
#include "installer/util/lines.h"

namespace quillon {
bool ReadTextLines(FileSystem& fs, const std::string& path, std::vector<std::string>* lines,
                   bool* bom) {
  std::string text;
  if (!ReadWholeFile(fs, path, &text)) return false;
  *bom = text.rfind("\xEF\xBB\xBF", 0) == 0;
  if (*bom) text.erase(0, 3);
  *lines = SplitLines(text);
  return true;
}

ErrorCode WriteTextLines(FileSystem& fs, const std::string& path,
                         const std::vector<std::string>& lines, bool bom) {
  std::string text = bom ? "\xEF\xBB\xBF" : "";
  for (const std::string& line : lines) text += line + "\r\n";
  return WriteWholeFile(fs, path, text);
}

ErrorCode WriteWholeFile(FileSystem& fs, const std::string& path, const std::string& bytes) {
  std::unique_ptr<File> file;
  if (ErrorCode e = fs.Open(path, OpenMode::kCreate, &file); e != err::kSuccess) return e;
  if (ErrorCode e = file->Write(bytes.data(), bytes.size()); e != err::kSuccess) return e;
  return file->Flush();
}

}  // namespace quillon
