#include "installer/ui/win32/win32_timers.h"

namespace quillon::ui::win32 {

namespace {
constexpr wchar_t kClass[] = L"QuillonTimerWindow";
}

Win32Timers::Win32Timers() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kClass;
  RegisterClassW(&wc);
  hwnd_ = CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Timers::~Win32Timers() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

int Win32Timers::Start(int interval_ms, std::function<void()> tick) {
  int id = ++last_id_;
  ticks_[id] = std::move(tick);
  SetTimer(hwnd_, UINT_PTR(id), UINT(interval_ms > 0 ? interval_ms : 1), nullptr);
  return id;
}

void Win32Timers::Stop(int id) {
  KillTimer(hwnd_, UINT_PTR(id));
  ticks_.erase(id);
}

LRESULT CALLBACK Win32Timers::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER) {
    auto* self = reinterpret_cast<Win32Timers*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self != nullptr) {
      auto it = self->ticks_.find(int(wp));
      if (it != self->ticks_.end()) {
        std::function<void()> tick = it->second;  // the handler may stop its own timer
        tick();
      }
    }
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace quillon::ui::win32
