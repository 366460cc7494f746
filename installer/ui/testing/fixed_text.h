#pragma once
#include "installer/ui/text.h"
#include "installer/ui/text_layout.h"

namespace quillon::ui::testing {

// Every character is `advance` pixels wide and every line `line_height` high; the coverage is
// a solid block per character, so tests can find where text went.
class FixedText : public TextRenderer {
 public:
  explicit FixedText(int advance = 7, int line_height = 14)
      : advance_(advance), line_height_(line_height) {}
  FontMetrics Metrics(const Font&) override { return {line_height_ - 3, 3, line_height_}; }
  int Width(const Font&, std::string_view text) override {
    return int(CharacterCount(text)) * advance_;
  }
  CoverageMask Render(const Font& font, std::string_view text) override {
    CoverageMask m;
    m.width = Width(font, text);
    m.height = line_height_;
    m.coverage.assign(std::size_t(m.width) * std::size_t(m.height), 255);
    return m;
  }

 private:
  int advance_;
  int line_height_;
};

}  // namespace quillon::ui::testing
