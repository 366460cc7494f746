#pragma once
#include <functional>

namespace quillon::ui {

// Periodic callbacks on the UI thread (SetTimer on Windows; driven by hand in tests).
class TimerService {
 public:
  virtual ~TimerService() = default;
  // Calls `tick` every `interval_ms` until stopped; returns a non-zero id.
  virtual int Start(int interval_ms, std::function<void()> tick) = 0;
  virtual void Stop(int id) = 0;
};

// A timer component: an interval, an on/off switch and a handler.
class Timer {
 public:
  explicit Timer(TimerService* service = nullptr) : service_(service) {}
  ~Timer() { Disable(); }
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void SetService(TimerService* service) {
    bool on = enabled_;
    Disable();
    service_ = service;
    if (on) SetEnabled(true);
  }
  int Interval() const { return interval_; }
  void SetInterval(int ms) {
    interval_ = ms;
    if (enabled_) Restart();
  }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on) Restart();
    else Disable();
  }

  std::function<void()> OnTimer;

 private:
  void Restart() {
    if (id_ != 0 && service_ != nullptr) service_->Stop(id_);
    id_ = 0;
    if (service_ != nullptr && interval_ > 0)
      id_ = service_->Start(interval_, [this] { if (OnTimer) OnTimer(); });
  }
  void Disable() {
    if (id_ != 0 && service_ != nullptr) service_->Stop(id_);
    id_ = 0;
    enabled_ = false;
  }

  TimerService* service_ = nullptr;
  int interval_ = 1000;
  int id_ = 0;
  bool enabled_ = false;
};

}  // namespace quillon::ui
