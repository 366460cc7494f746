/*
 * Measures and rasterizes text with GDI on one memory device context that every call shares, with
 * HFONTs cached by face, size and style so each distinct font is created once and deleted only in
 * the destructor. Metrics and Width select the cached font into that context and query it. Render
 * sizes a top-down 32-bit DIB from those answers, draws white text on black into it, and copies
 * one colour channel of each pixel out as an 8-bit coverage value.
 */
#include "installer/ui/win32/gdi_text.h"

#include <vector>

#include "installer/platform/win32/wide.h"

namespace quillon::ui::win32 {

GdiText::GdiText() { dc_ = CreateCompatibleDC(nullptr); }

GdiText::~GdiText() {
  for (auto& [key, font] : fonts_) DeleteObject(font);
  if (dc_ != nullptr) DeleteDC(dc_);
}

HFONT GdiText::FontHandle(const Font& f) {
  Key key{f.face, f.size, f.bold, f.italic, f.underline};
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  // The negative height asks GDI to match the character (em) height to f.size pixels rather than
  // the full cell height, so size 12 gives a 12-pixel em.
  HFONT font = CreateFontW(-f.size, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, f.italic, f.underline, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                           DEFAULT_PITCH, quillon::win32::Wide(f.face).c_str());
  fonts_[key] = font;
  return font;
}

FontMetrics GdiText::Metrics(const Font& font) {
  SelectObject(dc_, FontHandle(font));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc_, &tm);
  // GDI's tmHeight is ascent plus descent, so line_height always equals the sum of the first two
  // fields.
  return {int(tm.tmAscent), int(tm.tmDescent), int(tm.tmHeight)};
}

int GdiText::Width(const Font& font, std::string_view text) {
  // Empty text returns 0 before any GDI call, so Render of empty text with a non-italic font gets
  // a zero width and returns an empty mask.
  if (text.empty()) return 0;
  SelectObject(dc_, FontHandle(font));
  std::wstring w = quillon::win32::Wide(text);
  SIZE size{};
  GetTextExtentPoint32W(dc_, w.c_str(), int(w.size()), &size);
  return int(size.cx);
}

CoverageMask GdiText::Render(const Font& font, std::string_view text) {
  CoverageMask mask;
  FontMetrics m = Metrics(font);
  // Italic overhang: a little room on the right.
  mask.width = Width(font, text) + (font.italic ? font.size / 3 : 0);
  mask.height = m.line_height;
  // Example: italic size 12 text measuring 40 pixels gives 40 + 12/3 = 44 columns; a zero width or
  // height returns the empty mask without allocating a bitmap.
  if (mask.width <= 0 || mask.height <= 0) return mask;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = mask.width;
  // A negative height makes the DIB top-down, so row 0 of the bits is the top line and pixel index
  // y * width + x matches the coverage layout.
  bi.bmiHeader.biHeight = -mask.height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib == nullptr) {
    mask.width = mask.height = 0;
    return mask;
  }
  HGDIOBJ old = SelectObject(dc_, dib);
  SelectObject(dc_, FontHandle(font));
  // Every pixel starts black, so any pixel the text does not touch reads as zero coverage.
  std::fill_n(static_cast<std::uint32_t*>(bits), std::size_t(mask.width) * std::size_t(mask.height), 0u);
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, RGB(255, 255, 255));
  std::wstring w = quillon::win32::Wide(text);
  TextOutW(dc_, 0, 0, w.c_str(), int(w.size()));
  // GDI may batch drawing; the flush makes TextOutW finish before the bits are read directly.
  GdiFlush();
  mask.coverage.resize(std::size_t(mask.width) * std::size_t(mask.height));
  const std::uint32_t* px = static_cast<const std::uint32_t*>(bits);
  // Bits 8 to 15 of a BI_RGB pixel are green; white text on black gives equal grey antialiasing in
  // every channel, so one channel serves as coverage 0 to 255.
  for (std::size_t i = 0; i < mask.coverage.size(); ++i) mask.coverage[i] = std::uint8_t((px[i] >> 8) & 255);
  // The previous bitmap is put back before the DIB is deleted, because a bitmap still selected
  // into a device context cannot be deleted.
  SelectObject(dc_, old);
  DeleteObject(dib);
  return mask;
}

}  // namespace quillon::ui::win32
