#pragma once
#include <string>
#include <vector>

#include "installer/platform/file_system.h"

namespace quillon {

// Whole-file text lists as the installer keeps its log and readme: UTF-8, lines ending in CRLF.
// Reading accepts LF or CRLF and an optional byte-order mark (reported through *bom).
bool ReadTextLines(FileSystem& fs, const std::string& path, std::vector<std::string>* lines,
                   bool* bom);
ErrorCode WriteTextLines(FileSystem& fs, const std::string& path,
                         const std::vector<std::string>& lines, bool bom);
// Writes `bytes` as the whole content of `path`.
ErrorCode WriteWholeFile(FileSystem& fs, const std::string& path, const std::string& bytes);

}  // namespace quillon
