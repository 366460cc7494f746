#pragma once
#include <string>
#include <vector>

namespace quillon {

// Phrase lists of the archive actions.
std::vector<std::string> InstallSALangList();
std::vector<std::string> DeleteImgLangList();

}  // namespace quillon
