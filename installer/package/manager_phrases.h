#pragma once
#include <string>
#include <vector>

namespace quillon {

// The action manager's phrase list: sections "[EN]", "[RU]", "[DE]" with phrases 1-24 and "[FR]"
// with phrases 1-9 (readme texts, the uninstaller error box, log headlines, the documents folder
// name).
std::vector<std::string> ManagerLangList();

}  // namespace quillon
