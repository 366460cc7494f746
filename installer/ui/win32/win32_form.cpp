/*
 * Implements a frameless popup form on Win32 that hands all drawing and input to a shared surface
 * working in logical coordinates, while the form converts to and from screen pixels through
 * scale_. The surface paints into back_, which is built over the bits of a top-down DIB selected
 * into mem_dc_, and WM_PAINT blits from that context. Surface callbacks in turn ask the window to
 * invalidate, change the cursor, show hints or follow a background drag. Native edits, tooltips,
 * the taskbar progress object and the balloon timer are owned here; a DPI change rebuilds the back
 * buffer, refits the window and rescales every edit.
 */
#include "installer/ui/win32/win32_form.h"

#include <commctrl.h>
#include <shobjidl.h>
#include <windowsx.h>

#include "installer/platform/win32/wide.h"
#include "installer/ui/key_edges.h"
#include "installer/ui/win32/win32_edit.h"
#include "installer/ui/win32/win32_window_system.h"

namespace quillon::ui::win32 {

using quillon::win32::Narrow;
using quillon::win32::Wide;

namespace {

// Timer id given to SetTimer for the balloon; WM_TIMER compares wParam against it.
constexpr UINT_PTR kBalloonTimer = 1;

COLORREF ToColorRef(Color c) { return RGB(RedOf(c), GreenOf(c), BlueOf(c)); }

HCURSOR CursorHandle(Cursor c) {
  switch (c) {
    case Cursor::kHand: return LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND));
    case Cursor::kSizeAll: return LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_SIZEALL));
    case Cursor::kIBeam: return LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM));
    case Cursor::kWait: return LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT));
    case Cursor::kDefault: break;
  }
  return LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
}

// The DPI of the monitor the window is on (Windows 10 1607 and later), else the system's.
int WindowDpi(HWND hwnd) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  // The function is looked up once at run time, so the program still loads where user32 lacks
  // GetDpiForWindow; the static result is shared by every window.
  static const auto get_dpi = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (get_dpi != nullptr) {
    // A zero answer falls back to the system DPI below.
    if (UINT dpi = get_dpi(hwnd); dpi != 0) return int(dpi);
  }
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

Rect WorkArea() {
  // These defaults remain if SystemParametersInfoW fails and leaves the rectangle untouched.
  RECT r{0, 0, 1024, 768};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return {int(r.left), int(r.top), int(r.right), int(r.bottom)};
}

// A tooltip window: tracked (placed by us), balloon-shaped or plain.
HWND MakeTooltip(HWND owner, bool balloon) {
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP | (balloon ? TTS_BALLOON : 0),
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  // A tracked, absolute tool shows only when activated through TTM_TRACKACTIVATE and at the exact
  // screen point given by TTM_TRACKPOSITION; TTF_IDISHWND with uId set to the owner makes the
  // owner window the tool, and the same hwnd and uId pair names it in SetTipText and TrackTip.
  ti.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_IDISHWND;
  ti.hwnd = owner;
  ti.uId = reinterpret_cast<UINT_PTR>(owner);
  // An empty placeholder; the real text arrives later through TTM_UPDATETIPTEXTW.
  ti.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  // A maximum width makes the tooltip wrap long text onto several lines at 400 pixels.
  SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 400);
  return tip;
}

void SetTipText(HWND tip, HWND owner, const std::wstring& text) {
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.hwnd = owner;
  ti.uId = reinterpret_cast<UINT_PTR>(owner);
  ti.lpszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

void TrackTip(HWND tip, HWND owner, bool on, POINT at) {
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.hwnd = owner;
  ti.uId = reinterpret_cast<UINT_PTR>(owner);
  // The position only matters when showing; hiding just deactivates tracking.
  if (on) SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
  SendMessageW(tip, TTM_TRACKACTIVATE, on ? TRUE : FALSE, reinterpret_cast<LPARAM>(&ti));
}

}  // namespace

Win32Form::Win32Form(Win32WindowSystem* system, const FormOptions& options)
    : system_(system), options_(options), surface_(&system->Text(), &system->Timers()) {
  DWORD ex = 0;
  if (options.layered) ex |= WS_EX_LAYERED;
  if (options.topmost) ex |= WS_EX_TOPMOST;
  // Without a taskbar button the form is a tool window; with one and no owner WS_EX_APPWINDOW asks
  // for a button, which an owned window would not get by default.
  if (!options.taskbar_button) ex |= WS_EX_TOOLWINDOW;
  else if (options.owner == nullptr) ex |= WS_EX_APPWINDOW;
  HWND owner = options.owner != nullptr ? static_cast<HWND>(options.owner->NativeHandle()) : nullptr;
  Size s = options.client_size;
  // Passing this as the creation parameter lets Proc bind the object during WM_NCCREATE, before
  // CreateWindowExW returns; the size given here is the logical one and FitWindow corrects it once
  // the DPI is known.
  hwnd_ = CreateWindowExW(ex, Win32WindowSystem::kFormClass, Wide(options.caption).c_str(),
                          WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, s.width, s.height, owner,
                          nullptr, GetModuleHandleW(nullptr), this);
  mem_dc_ = CreateCompatibleDC(nullptr);
  // The DPI is read only after the window exists, because it depends on the monitor the window is
  // on.
  scale_ = DpiScale::Of(WindowDpi(hwnd_));
  surface_.SetClientSize(s);
  surface_.SetScale(scale_);
  MakeBackBuffer();
  FitWindow(nullptr);
  // The surface reports dirty areas in logical units; they are scaled to pixels before
  // invalidation, with erasing off because WM_PAINT copies every pixel from the buffer.
  surface_.OnInvalidate = [this](const Rect& r) {
    Rect screen = scale_.ToScreen(r);
    RECT rc{screen.left, screen.top, screen.right, screen.bottom};
    InvalidateRect(hwnd_, &rc, FALSE);
  };
  surface_.OnCursor = [this](Cursor c) {
    cursor_ = CursorHandle(c);
    SetCursor(cursor_);
  };
  surface_.OnHint = [this](const std::string& h) { ShowHint(h); };
  // A drag by the background lasts while the surface holds the left button there: the surface
  // alone keeps what is held, and a lost capture ends both.
  surface_.OnBackgroundMouseDown = [this](MouseButton b, Point, int) {
    // Only a left press in drag mode starts a move; the pointer and window positions at the press
    // are recorded so each move places the window by the total pointer travel.
    if (b != MouseButton::kLeft || !Dragging()) return;
    GetCursorPos(&drag_start_);
    GetWindowRect(hwnd_, &drag_window_);
    SetCapture(hwnd_);
  };
  surface_.OnBackgroundMouseMove = [this](Point, int) {
    if (!Dragging()) return;
    POINT p;
    GetCursorPos(&p);
    // Example: a window at 100,100 pressed at 300,200 with the pointer now at 350,180 moves to
    // 150,80.
    SetWindowPos(hwnd_, nullptr, drag_window_.left + p.x - drag_start_.x, drag_window_.top + p.y - drag_start_.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  surface_.OnBackgroundMouseUp = [this](MouseButton b, Point, int) {
    // Releasing the capture ends the drag; a capture lost to another window ends it through
    // CaptureLost in WM_CAPTURECHANGED.
    if (b == MouseButton::kLeft && options_.drag_by_background) ReleaseCapture();
  };
  ApplyLayered();
  if (options.center) {
    // Centering comes last so ScreenBounds already reports the final, scaled window size.
    CenterOn(options.owner != nullptr ? options.owner->ScreenBounds() : WorkArea());
  }
}

Win32Form::~Win32Form() {
  // Edits are destroyed first, while their parent window still exists, since each destroys its own
  // child window.
  edits_.clear();
  if (taskbar_ != nullptr) taskbar_->Release();
  if (balloon_ != nullptr) DestroyWindow(balloon_);
  if (hint_ != nullptr) DestroyWindow(hint_);
  if (hwnd_ != nullptr) {
    // Clearing the user data first makes Proc send the messages raised during DestroyWindow to
    // DefWindowProcW instead of to this object.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  // The context's original bitmap is put back before the DIB is deleted, since a selected bitmap
  // cannot be deleted.
  if (old_bitmap_ != nullptr) SelectObject(mem_dc_, old_bitmap_);
  if (dib_ != nullptr) DeleteObject(dib_);
  if (mem_dc_ != nullptr) DeleteDC(mem_dc_);
}

void Win32Form::MakeBackBuffer() {
  // The buffer is sized in screen pixels and kept at least 1 by 1 even for an empty client area.
  const Size size = scale_.ToScreen(surface_.ClientSize());
  if (old_bitmap_ != nullptr) SelectObject(mem_dc_, old_bitmap_);
  if (dib_ != nullptr) DeleteObject(dib_);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = std::max(1, size.width);
  bi.bmiHeader.biHeight = -std::max(1, size.height);
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dib_ = CreateDIBSection(mem_dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib_ == nullptr || bits == nullptr) {
    // No memory for a buffer this large: nothing is drawn rather than drawn through no memory.
    if (dib_ != nullptr) DeleteObject(dib_);
    dib_ = nullptr;
    old_bitmap_ = nullptr;
    back_ = Bitmap();
    return;
  }
  old_bitmap_ = SelectObject(mem_dc_, dib_);
  // Any later size or scale change calls this again, so back_ always matches the DIB that mem_dc_
  // holds.
  back_ = Bitmap::View(static_cast<std::uint32_t*>(bits), std::max(1, size.width), std::max(1, size.height));
}

void Win32Form::ApplyLayered() {
  // For a window without WS_EX_LAYERED, alpha and colour key are not applied.
  if (!options_.layered) return;
  DWORD flags = LWA_ALPHA;
  COLORREF key = 0;
  if (options_.color_key) {
    flags |= LWA_COLORKEY;
    key = ToColorRef(*options_.color_key);
  }
  // With a colour key, pixels of that colour become fully transparent and alpha_ applies to the
  // rest.
  SetLayeredWindowAttributes(hwnd_, key, BYTE(alpha_), flags);
}

void Win32Form::SetCaption(const std::string& caption) { SetWindowTextW(hwnd_, Wide(caption).c_str()); }

std::string Win32Form::Caption() const {
  int n = GetWindowTextLengthW(hwnd_);
  std::wstring w(std::size_t(n) + 1, L'\0');
  n = GetWindowTextW(hwnd_, w.data(), n + 1);
  w.resize(std::size_t(std::max(n, 0)));
  return Narrow(w);
}

void Win32Form::Show() {
  if (IsWindowVisible(hwnd_)) return;
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
  if (OnShow) OnShow();
}

void Win32Form::Hide() { ShowWindow(hwnd_, SW_HIDE); }

bool Win32Form::Visible() const { return IsWindowVisible(hwnd_) != FALSE; }

void Win32Form::Close() {
  // OnCloseQuery returning false vetoes the close: the form stays visible and a running modal loop
  // continues.
  if (OnCloseQuery && !OnCloseQuery()) return;
  // A modal form gives its owner back before it hides, so activation passes straight to the
  // owner instead of searching for a window while the owner is still disabled.
  if (modal_) {
    if (HWND owner = GetWindow(hwnd_, GW_OWNER)) EnableWindow(owner, TRUE);
  }
  Hide();
  // Clearing modal_ ends ShowModal's loop once the current message has been dispatched.
  modal_ = false;
  if (OnClose) OnClose();
}

int Win32Form::ShowModal() {
  HWND owner = GetWindow(hwnd_, GW_OWNER);
  // Disabling the owner blocks input to it until the loop below ends.
  if (owner != nullptr) EnableWindow(owner, FALSE);
  modal_ = true;
  modal_result_ = 0;
  Show();
  BringToFront();
  // The loop ends when EndModal or Close clears modal_.
  while (modal_) {
    MSG msg;
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // GetMessageW returns 0 on WM_QUIT and -1 on failure; the quit is posted again so the outer
    // message loop also ends, with exit code 1 after a failure.
    if (got <= 0) {
      PostQuitMessage(got == 0 ? int(msg.wParam) : 1);
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  modal_ = false;
  if (owner != nullptr) {
    // The owner is enabled again before the hide so activation can return to it.
    EnableWindow(owner, TRUE);
    SetForegroundWindow(owner);
  }
  Hide();
  return modal_result_;
}

void Win32Form::EndModal(int result) {
  modal_result_ = result;
  modal_ = false;
}

void Win32Form::SetAlpha(int alpha) {
  // Example: 300 becomes 255 and -5 becomes 0.
  alpha_ = std::clamp(alpha, 0, 255);
  ApplyLayered();
}

void Win32Form::SetClientSize(Size size) {
  surface_.SetClientSize(size);
  MakeBackBuffer();
  FitWindow(nullptr);
}

void Win32Form::FitWindow(const RECT* suggested) {
  // The form is a WS_POPUP without border or caption, so setting the window size sets the client
  // size too.
  const Size screen = scale_.ToScreen(surface_.ClientSize());
  if (suggested != nullptr) {
    SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, screen.width, screen.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetWindowPos(hwnd_, nullptr, 0, 0, screen.width, screen.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Win32Form::DpiChanged(int dpi, const RECT* suggested) {
  scale_ = DpiScale::Of(dpi);
  surface_.SetScale(scale_);
  MakeBackBuffer();
  // The suggested place keeps the window under the pointer while it is dragged across
  // monitors; the size is ours, so the client stays exactly the scaled layout.
  FitWindow(suggested);
  for (const auto& e : edits_) e->SetScale(scale_);
  // The whole client is invalidated because every pixel must be rendered again at the new scale.
  surface_.InvalidateRect({0, 0, surface_.ClientSize().width, surface_.ClientSize().height});
}

Point Win32Form::ClientToScreen(Point client) const {
  // Logical coordinates are scaled to pixels first, then offset by the window's screen position.
  Point screen = scale_.ToScreen(client);
  POINT p{screen.x, screen.y};
  ::ClientToScreen(hwnd_, &p);
  return {int(p.x), int(p.y)};
}

Rect Win32Form::ScreenBounds() const {
  RECT r;
  GetWindowRect(hwnd_, &r);
  return {int(r.left), int(r.top), int(r.right), int(r.bottom)};
}

void Win32Form::MoveTo(Point p) {
  SetWindowPos(hwnd_, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Form::CenterOn(const Rect& area) {
  Rect r = ScreenBounds();
  // Example: area 0,0 to 1920,1040 and a 600 by 400 window give a top-left corner of 660,320.
  MoveTo({area.left + (area.Width() - r.Width()) / 2, area.top + (area.Height() - r.Height()) / 2});
}

void Win32Form::BringToFront() {
  SetForegroundWindow(hwnd_);
  BringWindowToTop(hwnd_);
}

Edit* Win32Form::CreateEdit() {
  edits_.push_back(std::make_unique<Win32Edit>(hwnd_, &system_->Gdi(), scale_));
  return edits_.back().get();
}

int Win32Form::PopupMenu(const std::vector<MenuItem>& items, Point screen) {
  HMENU menu = CreatePopupMenu();
  // Command ids are index + 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when nothing is
  // chosen, so a cancelled menu returns -1.
  for (std::size_t i = 0; i < items.size(); ++i)
    AppendMenuW(menu, MF_STRING | (items[i].enabled ? 0 : MF_GRAYED), UINT_PTR(i + 1), Wide(items[i].caption).c_str());
  // The form is made the foreground window so the menu closes when the user clicks elsewhere.
  SetForegroundWindow(hwnd_);
  int cmd = int(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x, screen.y, 0, hwnd_, nullptr));
  DestroyMenu(menu);
  return cmd - 1;
}

void Win32Form::ShowBalloonHint(const std::string& title, const std::string& text, const Rect& anchor,
                                int hide_after_ms) {
  if (balloon_ == nullptr) balloon_ = MakeTooltip(hwnd_, true);
  std::wstring t = Wide(text);
  SetTipText(balloon_, hwnd_, t);
  SendMessageW(balloon_, TTM_SETTITLEW, TTI_INFO, reinterpret_cast<LPARAM>(Wide(title).c_str()));
  // The balloon points at the bottom centre of the anchor rectangle, converted to screen pixels.
  Point screen = ClientToScreen({anchor.left + anchor.Width() / 2, anchor.bottom});
  POINT at{screen.x, screen.y};
  TrackTip(balloon_, hwnd_, true, at);
  // A non-positive duration uses 3000 ms; calling SetTimer again with the same id replaces an
  // earlier timer.
  SetTimer(hwnd_, kBalloonTimer, UINT(hide_after_ms > 0 ? hide_after_ms : 3000), nullptr);
}

void Win32Form::ShowHint(const std::string& text) {
  if (hint_ == nullptr) {
    // Empty text before any hint exists returns at once, so no tooltip is created only to be
    // hidden.
    if (text.empty()) return;
    hint_ = MakeTooltip(hwnd_, false);
  }
  if (text.empty()) {
    TrackTip(hint_, hwnd_, false, {});
    return;
  }
  SetTipText(hint_, hwnd_, Wide(text));
  POINT p;
  GetCursorPos(&p);
  // The hint sits 2 pixels right of and 20 pixels below the pointer, clear of the cursor image.
  TrackTip(hint_, hwnd_, true, {p.x + 2, p.y + 20});
}

void Win32Form::SetTaskbarProgress(std::uint64_t done, std::uint64_t total) {
  // Creation is attempted once; taskbar_tried_ remembers a failure so later calls return at the
  // check below.
  if (taskbar_ == nullptr && !taskbar_tried_) {
    taskbar_tried_ = true;
    ITaskbarList3* list = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                   reinterpret_cast<void**>(&list)))) {
      if (SUCCEEDED(list->HrInit())) taskbar_ = list;
      else list->Release();
    }
  }
  if (taskbar_ == nullptr) return;  // no taskbar service: nothing to show
  // A total of 0 removes the progress display; otherwise, for example, 50 of 200 shows a quarter.
  if (total == 0) taskbar_->SetProgressState(hwnd_, TBPF_NOPROGRESS);
  else taskbar_->SetProgressValue(hwnd_, done, total);
}

bool Win32Form::Dragging() const {
  // The drag state is derived from the surface each time rather than stored in the form.
  return options_.drag_by_background && surface_.BackgroundHeld() == MouseButton::kLeft;
}

Win32Edit* Win32Form::EditFor(HWND hwnd) const {
  for (const auto& e : edits_)
    if (e->handle() == hwnd) return e.get();
  return nullptr;
}

int Win32Form::Shift(WPARAM wp) const {
  int s = 0;
  if (wp & MK_SHIFT) s |= kShift;
  if (wp & MK_CONTROL) s |= kCtrl;
  // Mouse wParam has no Alt flag, so Alt is read from the key state.
  if (GetKeyState(VK_MENU) < 0) s |= kAlt;
  if (wp & MK_LBUTTON) s |= kLeftHeld;
  if (wp & MK_RBUTTON) s |= kRightHeld;
  if (wp & MK_MBUTTON) s |= kMiddleHeld;
  return s;
}

void Win32Form::OnMouse(UINT msg, WPARAM wp, LPARAM lp) {
  // GET_X_LPARAM keeps coordinates signed, so positions left of or above the client area during
  // capture stay negative.
  Point p = scale_.ToLogical(Point{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
  int shift = Shift(wp);
  switch (msg) {
    case WM_MOUSEMOVE:
      if (!tracking_leave_) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd_, 0};
        // Leave tracking is requested once per entry and re-armed after WM_MOUSELEAVE clears the
        // flag.
        tracking_leave_ = TrackMouseEvent(&tme) != FALSE;
      }
      surface_.MouseMove(p, shift);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      MouseButton b = msg == WM_RBUTTONDOWN ? MouseButton::kRight
                      : msg == WM_MBUTTONDOWN ? MouseButton::kMiddle
                                              : MouseButton::kLeft;
      // A double-click reaches the surface as a left press carrying kDouble.
      if (msg == WM_LBUTTONDBLCLK) shift |= kDouble;
      surface_.MouseDown(b, p, shift);
      // While the surface holds a captured element, capture makes moves and releases outside the
      // window still arrive here.
      if (surface_.Captured() != nullptr) SetCapture(hwnd_);
      break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      MouseButton b = msg == WM_RBUTTONUP ? MouseButton::kRight
                      : msg == WM_MBUTTONUP ? MouseButton::kMiddle
                                            : MouseButton::kLeft;
      bool had = surface_.Captured() != nullptr;
      surface_.MouseUp(b, p, shift);
      // Capture is released only when this release ended the surface's capture and no background
      // drag still needs it.
      if (had && surface_.Captured() == nullptr && !Dragging()) ReleaseCapture();
      break;
    }
  }
}

LRESULT CALLBACK Win32Form::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    // WM_NCCREATE arrives before WM_CREATE; binding the object and hwnd_ here lets Handle work for
    // messages sent while CreateWindowExW is still running.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    static_cast<Win32Form*>(cs->lpCreateParams)->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<Win32Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages before WM_NCCREATE, and after the destructor cleared the user data, get default
  // handling.
  if (self == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
  return self->Handle(msg, wp, lp);
}

LRESULT Win32Form::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      Rect dirty = surface_.Dirty();
      // Only the dirty area is rendered again, while the blit copies the whole update region from
      // the buffer, so areas invalidated by the system are served from pixels rendered earlier.
      if (!dirty.Empty() && !back_.empty()) {
        surface_.ClearDirty();
        surface_.Render(back_, dirty);
        // With a colour key at a non-identity scale, an unscaled rendering of the dirty area grown
        // by one pixel is handed to SnapKeyEdges together with the scaled buffer and the key
        // colour.
        if (options_.color_key && !scale_.Identity()) {
          const Size client = surface_.ClientSize();
          Bitmap logical(client.width, client.height);
          const Rect around = dirty.Inflate(1);
          surface_.RenderAt(logical, around, DpiScale{});
          SnapKeyEdges(back_, logical, dirty, scale_, *options_.color_key);
        }
        // Pending GDI work on the DIB completes before BitBlt reads it.
        GdiFlush();
      }
      BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
             ps.rcPaint.bottom - ps.rcPaint.top, mem_dc_, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reporting the background as erased avoids a default erase, since the blit covers every
      // painted pixel.
      return 1;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      OnMouse(msg, wp, lp);
      return 0;
    case WM_MOUSELEAVE:
      tracking_leave_ = false;
      surface_.MouseLeft();
      return 0;
    case WM_CAPTURECHANGED:
      // lParam names the window gaining capture; only a loss to another window makes the surface
      // drop what it holds.
      if (reinterpret_cast<HWND>(lp) != hwnd_) surface_.CaptureLost();
      return 0;
    case WM_MOUSEWHEEL: {
      // Wheel positions arrive in screen coordinates, unlike the other mouse messages, so they are
      // converted to client and then logical units.
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      ScreenToClient(hwnd_, &p);
      const Point client = scale_.ToLogical(Point{int(p.x), int(p.y)});
      int delta = GET_WHEEL_DELTA_WPARAM(wp);
      if (!surface_.MouseWheel(delta, client, Shift(GET_KEYSTATE_WPARAM(wp))) && OnMouseWheel)
        OnMouseWheel(delta, client);
      return 0;
    }
    case WM_SETCURSOR:
      // The stored cursor applies only in the form's own client area; borders and child edits keep
      // their default cursors.
      if (LOWORD(lp) == HTCLIENT && reinterpret_cast<HWND>(wp) == hwnd_ && cursor_ != nullptr) {
        SetCursor(cursor_);
        return TRUE;
      }
      break;
    case WM_KEYDOWN: {
      int shift = 0;
      if (GetKeyState(VK_SHIFT) < 0) shift |= kShift;
      if (GetKeyState(VK_CONTROL) < 0) shift |= kCtrl;
      if (GetKeyState(VK_MENU) < 0) shift |= kAlt;
      // Keys not consumed by KeyPressed fall through to DefWindowProcW.
      if (KeyPressed(int(wp), shift)) return 0;
      break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      Win32Edit* edit = EditFor(reinterpret_cast<HWND>(lp));
      // Without a brush the edit keeps its default colours.
      if (edit == nullptr || edit->Brush() == nullptr) break;
      HDC dc = reinterpret_cast<HDC>(wp);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, edit->TextColor());
      // The brush origin is reset so the pattern's top-left meets the edit's top-left.
      SetBrushOrgEx(dc, 0, 0, nullptr);
      return reinterpret_cast<LRESULT>(edit->Brush());
    }
    case WM_COMMAND:
      if (HIWORD(wp) == EN_CHANGE) {
        // Change notices are passed to the owning edit and answered here even when no edit
        // matches.
        if (Win32Edit* edit = EditFor(reinterpret_cast<HWND>(lp))) edit->Changed();
        return 0;
      }
      break;
    case WM_TIMER:
      if (wp == kBalloonTimer) {
        KillTimer(hwnd_, kBalloonTimer);
        if (balloon_ != nullptr) TrackTip(balloon_, hwnd_, false, {});
        return 0;
      }
      break;
    case WM_DPICHANGED:
      // The high word of wParam is the new DPI and lParam the suggested window rectangle.
      DpiChanged(HIWORD(wp), reinterpret_cast<const RECT*>(lp));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // The edit that had the keyboard at deactivation is remembered so it can get it back on
        // reactivation.
        keyboard_edit_ = EditFor(focus) != nullptr ? focus : nullptr;
        break;
      }
      // The default gives the keyboard to the window itself.
      DefWindowProcW(hwnd_, msg, wp, lp);
      // The keyboard goes back only if the edit still belongs to this form and can take focus.
      if (keyboard_edit_ != nullptr && EditFor(keyboard_edit_) != nullptr &&
          IsWindowVisible(keyboard_edit_) && IsWindowEnabled(keyboard_edit_)) {
        ::SetFocus(keyboard_edit_);
      }
      keyboard_edit_ = nullptr;
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_QUERYENDSESSION:
      // TRUE lets the session end; the flag is cleared again if WM_ENDSESSION reports that ending
      // was cancelled.
      ending_session = true;
      return TRUE;
    case WM_ENDSESSION:
      if (wp == FALSE) ending_session = false;
      return 0;
  }
  // Messages from WM_USER up to 0x7FFF go to OnAppMessage first; it returns true when it has
  // handled one.
  if (msg >= WM_USER && msg < 0x8000 && OnAppMessage && OnAppMessage(msg, wp, lp)) return 0;
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

}  // namespace quillon::ui::win32
