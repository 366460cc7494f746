#pragma once
#include "installer/ui/timer.h"
#include "installer/ui/window_system.h"

namespace quillon::ui {

// Fades a layered form in when it is shown and out when it is closed.
class TmiAlphaShow {
 public:
  // Takes over the form's OnShow and OnCloseQuery (chaining to what was there) until it goes;
  // the form must outlive it.
  TmiAlphaShow(Form* form, TimerService* timers);
  // Gives the form its own handlers back, so that nothing calls into a fade that is gone.
  ~TmiAlphaShow();
  TmiAlphaShow(const TmiAlphaShow&) = delete;
  TmiAlphaShow& operator=(const TmiAlphaShow&) = delete;

  int AlphaSpeed() const { return speed_; }
  // Clamped to 1..20.
  void SetAlphaSpeed(int speed);
  bool Fading() const { return timer_.Enabled(); }

 private:
  void Tick();

  Form* form_;
  Timer timer_;
  int speed_ = 5;
  bool closing_ = false;
  bool closed_for_good_ = false;
  std::function<void()> next_show_;
  std::function<bool()> next_close_query_;
};

}  // namespace quillon::ui
