#pragma once
#include <functional>
#include <map>

#include "installer/platform/win32/windows_api.h"
#include "installer/ui/timer.h"

namespace quillon::ui::win32 {

// SetTimer on a message-only window of the UI thread.
class Win32Timers : public TimerService {
 public:
  Win32Timers();
  ~Win32Timers() override;
  int Start(int interval_ms, std::function<void()> tick) override;
  void Stop(int id) override;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  HWND hwnd_ = nullptr;
  std::map<int, std::function<void()>> ticks_;
  int last_id_ = 0;
};

}  // namespace quillon::ui::win32
