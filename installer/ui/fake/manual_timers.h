#pragma once
#include <map>

#include "installer/ui/timer.h"

namespace quillon::ui::fake {

// Timers that fire only when the test advances the clock; each due tick runs in time order.
class ManualTimers : public TimerService {
 public:
  int Start(int interval_ms, std::function<void()> tick) override {
    int id = ++last_id_;
    timers_[id] = {interval_ms, now_ + interval_ms, std::move(tick)};
    return id;
  }
  void Stop(int id) override { timers_.erase(id); }

  void Advance(long long ms) {
    long long end = now_ + ms;
    while (true) {
      int next = 0;
      long long due = end + 1;
      for (auto& [id, t] : timers_)
        if (t.due < due) {
          due = t.due;
          next = id;
        }
      if (next == 0) break;
      now_ = due;
      auto& t = timers_[next];
      t.due += t.interval > 0 ? t.interval : 1;
      auto tick = t.tick;  // the handler may stop or restart its own timer
      tick();
    }
    now_ = end;
  }
  // Runs `count` ticks of one timer's interval (the timer that is running, when only one is).
  bool Running() const { return !timers_.empty(); }
  std::size_t Count() const { return timers_.size(); }
  long long now() const { return now_; }

 private:
  struct Entry {
    int interval;
    long long due;
    std::function<void()> tick;
  };
  std::map<int, Entry> timers_;
  long long now_ = 0;
  int last_id_ = 0;
};

}  // namespace quillon::ui::fake
