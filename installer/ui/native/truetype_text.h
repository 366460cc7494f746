#pragma once
#include <memory>
#include <string>

#include "installer/ui/text.h"
#include "installer/util/status.h"

namespace quillon::ui {

// Text from TrueType files rasterised with stb_truetype: a regular and a bold face stand for
// every font name (previews and tests; the Windows build draws with GDI).
class TrueTypeText : public TextRenderer {
 public:
  // Loads "<folder>/DejaVuSans.ttf" and "<folder>/DejaVuSans-Bold.ttf".
  static Status Open(const std::string& folder, std::unique_ptr<TrueTypeText>* out);
  // The folder this build found the fonts in (fonts-dejavu-core).
  static std::string DefaultFolder();
  ~TrueTypeText() override;

  FontMetrics Metrics(const Font& font) override;
  int Width(const Font& font, std::string_view text) override;
  CoverageMask Render(const Font& font, std::string_view text) override;

 private:
  struct Face;
  TrueTypeText();
  Face& FaceFor(const Font& font);

  std::unique_ptr<Face> regular_;
  std::unique_ptr<Face> bold_;
};

}  // namespace quillon::ui
