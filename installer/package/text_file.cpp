#include "installer/package/text_file.h"

namespace quillon {
namespace {
constexpr std::uint64_t kMaxTextFile = 64u << 20;
}

bool ReadTextLines(FileSystem& fs, const std::string& path, std::vector<std::string>* lines,
                   bool* bom) {
  std::unique_ptr<File> file;
  if (fs.Open(path, OpenMode::kRead, &file) != err::kSuccess) return false;
  std::uint64_t size = 0;
  if (file->Size(&size) != err::kSuccess || size > kMaxTextFile) return false;
  std::string text(size, '\0');
  std::size_t got = 0;
  if (file->Read(text.data(), text.size(), &got) != err::kSuccess) return false;
  text.resize(got);
  *bom = text.rfind("\xEF\xBB\xBF", 0) == 0;
  if (*bom) text.erase(0, 3);
  lines->clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines->push_back(std::move(line));
    start = end + 1;
  }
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
