#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "installer/util/status.h"

namespace quillon {

// Applies a skin (atlas PNG and document) to the installer's windows built as the program
// builds them, on a window system that shows nothing: every name, number and picture rectangle
// in it is checked against the control it sets. The first error, or ok.
Status CheckSkin(const std::vector<std::uint8_t>& atlas_png, const std::string& document);

}  // namespace quillon
