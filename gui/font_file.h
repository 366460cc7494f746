#pragma once
#include <cstdint>
#include <string_view>

#include "gui/gui_types.h"

namespace gui {

// Reads a font's metrics file (".DAT"): "[PROP]" and the 26 lines of 8 widths after it,
// "[REPLACEMENT_SPACE_CHAR]" and the space width on the next line, "[UNPROP]" and its value.
// Lines that are empty or start with "#" are skipped; other sections are ignored. False when the
// widths or the space width are missing or short: such a file does not describe a font.
bool ParseFontMetrics(std::string_view text, std::uint8_t (&metrics)[kFontMetricsSize]);

}  // namespace gui
