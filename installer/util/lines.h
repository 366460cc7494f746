#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// The lines of `text` split at LF, each without a CR at its end; no empty line after a final
// break.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace quillon
