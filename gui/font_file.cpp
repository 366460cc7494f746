#include "gui/font_file.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace gui {
namespace {

constexpr std::size_t kLineLimit = 511;
constexpr int kPropLines = 26;
constexpr int kWidthsPerLine = 8;

class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}

  // The next line without its line break, cut at the line limit; false at the end.
  bool Next(std::string* line) {
    if (position_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', position_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view raw = text_.substr(position_, end - position_);
    position_ = end + 1;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (raw.size() > kLineLimit) raw = raw.substr(0, kLineLimit);
    line->assign(raw);
    return true;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

bool Skipped(const std::string& line) { return line.empty() || line[0] == '#'; }

std::string FirstWord(const std::string& line) {
  const std::size_t begin = line.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::string();
  const std::size_t end = line.find_first_of(" \t", begin);
  return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

bool ReadOneInteger(Lines& lines, int* value) {
  std::string line;
  return lines.Next(&line) && std::sscanf(line.c_str(), "%d", value) == 1;
}

}  // namespace

bool ParseFontMetrics(std::string_view text, std::uint8_t (&metrics)[kFontMetricsSize]) {
  std::uint8_t parsed[kFontMetricsSize] = {};
  bool have_widths = false;
  bool have_space = false;
  Lines lines(text);
  std::string line;
  while (lines.Next(&line)) {
    if (Skipped(line)) continue;
    const std::string word = FirstWord(line);
    if (word == "[PROP]") {
      for (int row = 0; row < kPropLines; ++row) {
        int w[kWidthsPerLine];
        if (!lines.Next(&line) ||
            std::sscanf(line.c_str(), "%d %d %d %d %d %d %d %d", &w[0], &w[1], &w[2], &w[3], &w[4],
                        &w[5], &w[6], &w[7]) != kWidthsPerLine) {
          return false;
        }
        for (int i = 0; i < kWidthsPerLine; ++i) {
          parsed[row * kWidthsPerLine + i] = static_cast<std::uint8_t>(w[i]);
        }
      }
      have_widths = true;
    } else if (word == "[REPLACEMENT_SPACE_CHAR]") {
      int value = 0;
      if (!ReadOneInteger(lines, &value)) return false;
      parsed[kProportionalWidths] = static_cast<std::uint8_t>(value);
      have_space = true;
    } else if (word == "[UNPROP]") {
      int value = 0;
      if (!ReadOneInteger(lines, &value)) return false;
      parsed[kProportionalWidths + 1] = static_cast<std::uint8_t>(value);
    }
  }
  if (!have_widths || !have_space) return false;
  std::memcpy(metrics, parsed, sizeof parsed);
  return true;
}

}  // namespace gui
