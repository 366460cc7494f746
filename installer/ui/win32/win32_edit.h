#pragma once
#include <optional>

#include "installer/platform/win32/windows_api.h"
#include "installer/ui/window_system.h"

namespace quillon::ui::win32 {

class GdiText;

// The native edit: a child EDIT window whose background is a pattern brush and whose text is
// drawn transparently (its parent answers WM_CTLCOLOREDIT with Brush()).
class Win32Edit : public Edit {
 public:
  // Bounds, font and background are logical; the edit shows them at `scale`.
  Win32Edit(HWND parent, GdiText* text, DpiScale scale);
  ~Win32Edit() override;

  void SetText(const std::string& text) override;
  std::string Text() const override;
  void SetBounds(const Rect& client) override;
  Rect Bounds() const override { return bounds_; }
  void SetVisible(bool visible) override;
  bool Visible() const override;
  void SetEnabled(bool enabled) override;
  bool Enabled() const override;
  void Focus() override;
  void Unfocus() override;
  bool HasFocus() const override;
  void SetFont(const Font& font) override;
  void SetBackground(const Bitmap& pattern) override;
  void HideCaret() override;
  // The window moved to a monitor of another DPI: bounds, font and background follow.
  void SetScale(DpiScale scale);

  HWND handle() const { return hwnd_; }
  HBRUSH Brush() const { return brush_; }
  COLORREF TextColor() const { return text_color_; }
  // EN_CHANGE arrived: repaint (transparent text leaves traces otherwise) and tell the owner.
  void Changed();

 private:
  static LRESULT CALLBACK SubProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void ApplyBounds();
  void ApplyFont();
  void ApplyBackground();

  HWND hwnd_ = nullptr;
  WNDPROC base_proc_ = nullptr;
  GdiText* text_;
  HBRUSH brush_ = nullptr;
  COLORREF text_color_ = RGB(0, 0, 0);
  DpiScale scale_;
  Rect bounds_;
  std::optional<Font> font_;
  Bitmap pattern_;
};

// A GDI bitmap holding a copy of `pixels` (opaque).
HBITMAP MakeGdiBitmap(const Bitmap& pixels);

}  // namespace quillon::ui::win32
