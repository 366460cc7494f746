/*
 * Wraps a native EDIT child window so the shared Edit interface can drive it. The window procedure
 * is subclassed to route Tab, Enter and Esc to the parent form and to report focus and clicks.
 * Bounds, font and background pattern are kept in logical units so SetScale can reapply each at a
 * new DPI. The parent form paints the edit by answering its colour messages with Brush() and
 * TextColor(), and passes EN_CHANGE on to Changed().
 */
#include "installer/ui/win32/win32_edit.h"

#include "installer/platform/win32/wide.h"
#include "installer/ui/win32/gdi_text.h"

namespace quillon::ui::win32 {

HBITMAP MakeGdiBitmap(const Bitmap& pixels) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = pixels.width();
  // A negative height makes the DIB top-down, so rows of pixels copy in the same order without
  // flipping.
  bi.bmiHeader.biHeight = -pixels.height();
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (b == nullptr) return nullptr;
  // The copy reads width * height contiguous 32-bit pixels from the bitmap's data.
  std::copy(pixels.data(), pixels.data() + std::size_t(pixels.width()) * std::size_t(pixels.height()),
            static_cast<std::uint32_t*>(bits));
  return b;
}

Win32Edit::Win32Edit(HWND parent, GdiText* text, DpiScale scale) : text_(text), scale_(scale) {
  hwnd_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 100, 20, parent,
                          nullptr, GetModuleHandleW(nullptr), nullptr);
  // The object pointer is stored before the procedure is swapped, so SubProc can find its object
  // from the first message it receives.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // SetWindowLongPtrW returns the previous procedure; it is kept so SubProc can pass every other
  // message to the stock EDIT behaviour.
  base_proc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Edit::SubProc)));
}

Win32Edit::~Win32Edit() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  if (brush_ != nullptr) DeleteObject(brush_);
}

LRESULT CALLBACK Win32Edit::SubProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<Win32Edit*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Tab, Enter and Esc belong to the window: it moves the focus, presses its default button or
  // closes. For Tab the edit gives the keyboard back to it first; the others leave the keyboard
  // here when the window has no use for them.
  const bool window_key = wp == VK_TAB || wp == VK_RETURN || wp == VK_ESCAPE;
  // Forwarding the key to the parent lets the form's WM_KEYDOWN handling see it as if the form had
  // the keyboard.
  if (msg == WM_KEYDOWN && window_key) {
    HWND parent = GetParent(hwnd);
    if (wp == VK_TAB) ::SetFocus(parent);
    SendMessageW(parent, msg, wp, lp);
    return 0;
  }
  // TranslateMessage turns these keys into WM_CHAR messages; swallowing those keeps the edit from
  // treating them as typed characters.
  if (msg == WM_CHAR && (wp == L'\t' || wp == L'\r' || wp == 0x1B)) return 0;
  LRESULT r = CallWindowProcW(self->base_proc_, hwnd, msg, wp, lp);
  // The callbacks run after the default procedure, so the edit already holds the focus or has
  // placed its caret when the owner hears of it.
  if (msg == WM_SETFOCUS && self->OnFocus) self->OnFocus();
  if (msg == WM_LBUTTONDOWN && self->OnClick) self->OnClick();
  return r;
}

void Win32Edit::SetText(const std::string& text) { SetWindowTextW(hwnd_, quillon::win32::Wide(text).c_str()); }

std::string Win32Edit::Text() const {
  int n = GetWindowTextLengthW(hwnd_);
  // One extra element leaves room for the terminating null; the length actually copied is then
  // used and a negative result is treated as empty.
  std::wstring w(std::size_t(n) + 1, L'\0');
  n = GetWindowTextW(hwnd_, w.data(), n + 1);
  w.resize(std::size_t(std::max(n, 0)));
  return quillon::win32::Narrow(w);
}

void Win32Edit::SetBounds(const Rect& r) {
  bounds_ = r;
  ApplyBounds();
}

void Win32Edit::ApplyBounds() {
  // bounds_ stays logical and only the window position is scaled, so a later SetScale can
  // recompute it from the same rectangle.
  const Rect r = scale_.ToScreen(bounds_);
  MoveWindow(hwnd_, r.left, r.top, r.Width(), r.Height(), TRUE);
}

void Win32Edit::SetScale(DpiScale scale) {
  scale_ = scale;
  ApplyBounds();
  // font_ stays empty until SetFont and pattern_ until SetBackground, so only what was set is
  // rebuilt at the new scale.
  if (font_) ApplyFont();
  if (!pattern_.empty()) ApplyBackground();
}

void Win32Edit::SetVisible(bool visible) {
  // A hidden window keeps the keyboard unless it is taken from it: typing would go nowhere.
  if (!visible) Unfocus();
  ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}
bool Win32Edit::Visible() const { return IsWindowVisible(hwnd_) != FALSE; }
void Win32Edit::SetEnabled(bool enabled) {
  if (!enabled) Unfocus();
  EnableWindow(hwnd_, enabled);
}
bool Win32Edit::Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }

void Win32Edit::Focus() {
  if (HasFocus()) return;
  ::SetFocus(hwnd_);
  // Selecting from 0 to -1 selects all text, so typing after focusing replaces the whole contents.
  SendMessageW(hwnd_, EM_SETSEL, 0, -1);
}

void Win32Edit::Unfocus() {
  if (HasFocus()) ::SetFocus(GetParent(hwnd_));
}

bool Win32Edit::HasFocus() const { return GetFocus() == hwnd_; }

void Win32Edit::SetFont(const Font& font) {
  font_ = font;
  ApplyFont();
}

void Win32Edit::ApplyFont() {
  text_color_ = RGB(RedOf(font_->color), GreenOf(font_->color), BlueOf(font_->color));
  Font screen = *font_;
  // The scaled size is kept at least 1, since CreateFontW treats a height of 0 as a request for
  // its own default size.
  screen.size = std::max(1, scale_.ToScreen(font_->size));
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(text_->FontHandle(screen)), TRUE);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32Edit::SetBackground(const Bitmap& pattern) {
  pattern_ = pattern;
  ApplyBackground();
}

void Win32Edit::ApplyBackground() {
  if (brush_ != nullptr) DeleteObject(brush_);
  brush_ = nullptr;
  // The pattern is the picture behind the edit: scaled as the surface scales that picture.
  const Size size = scale_.ToScreen(pattern_.size());
  // At identity scale, or with no pattern, the pattern is used as is; otherwise it is resampled to
  // the scaled size.
  const Bitmap screen = scale_.Identity() || pattern_.empty() ? pattern_ : Resample(pattern_, size.width, size.height);
  HBITMAP b = MakeGdiBitmap(screen);
  if (b != nullptr) {
    brush_ = CreatePatternBrush(b);
    DeleteObject(b);  // the brush keeps its own copy
  }
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32Edit::HideCaret() { ::HideCaret(hwnd_); }

void Win32Edit::Changed() {
  InvalidateRect(hwnd_, nullptr, TRUE);
  if (OnChange) OnChange();
}

}  // namespace quillon::ui::win32
