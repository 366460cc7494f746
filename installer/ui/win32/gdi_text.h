#pragma once
#include <map>
#include <tuple>

#include "installer/platform/win32/windows_api.h"
#include "installer/ui/text.h"

namespace quillon::ui::win32 {

// Text drawn by GDI (grey-scale antialiasing) into a scratch bitmap and handed out as coverage.
class GdiText : public TextRenderer {
 public:
  GdiText();
  ~GdiText() override;
  GdiText(const GdiText&) = delete;
  GdiText& operator=(const GdiText&) = delete;

  FontMetrics Metrics(const Font& font) override;
  int Width(const Font& font, std::string_view text) override;
  CoverageMask Render(const Font& font, std::string_view text) override;

  // A GDI font for `font` (owned by the cache; for native controls as well).
  HFONT FontHandle(const Font& font);

 private:
  using Key = std::tuple<std::string, int, bool, bool, bool>;
  HDC dc_ = nullptr;
  std::map<Key, HFONT> fonts_;
};

}  // namespace quillon::ui::win32
