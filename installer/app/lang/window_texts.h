#pragma once
#include <string>
#include <vector>

namespace quillon {

enum class WindowLanguage { kRussian, kEnglish, kGerman, kFrench };

// The main window's texts in one language, as the lines of a language entry's list:
// the text's number, "=", the text. French carries only the first 26 and is never offered.
std::vector<std::string> WindowTexts(WindowLanguage language);

}  // namespace quillon
