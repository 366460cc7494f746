// The in-game font's metrics file (".DAT") on any text.
#include <cstdint>
#include <string_view>

#include "gui/font_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t metrics[kFontMetricsSize];
  gui::ParseFontMetrics(std::string_view(reinterpret_cast<const char*>(data), size), metrics);
  return 0;
}
