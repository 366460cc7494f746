#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace quillon::offers {

// The message number by which the kit's progress reaches the main window.
inline constexpr unsigned kOfferProgressMessage = 1126;

// Runs work on the window's thread for another thread and waits until it ran (on Windows a
// synchronous window message).
class UiHandOver {
 public:
  virtual ~UiHandOver() = default;
  // Called from any thread other than the window's; returns after `work` ran on the window's.
  virtual void Send(unsigned message, std::function<void()> work) = 0;
};

// A hand-over through a queue the window's thread drains: its message loop (or a test) calls
// Deliver.
class QueuedHandOver : public UiHandOver {
 public:
  void Send(unsigned message, std::function<void()> work) override;
  // Runs every waiting piece of work on the calling thread; how many ran.
  int Deliver();
  // Waits up to `timeout_ms` for work to arrive; true when some waits.
  bool WaitForWork(int timeout_ms);

 private:
  struct Item {
    unsigned message;
    std::function<void()> work;
    bool done = false;
  };
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item*> waiting_;
};

}  // namespace quillon::offers
