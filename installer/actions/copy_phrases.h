#pragma once
#include <string>
#include <vector>

namespace quillon {

// The copy action's phrase list ("[en]", "[ru]", "[fr]", "[de]").
std::vector<std::string> CopyActionLangList();

// The delete action's phrase list ("[en]", "[ru]", "[de]").
std::vector<std::string> DeleteActionLangList();

}  // namespace quillon
