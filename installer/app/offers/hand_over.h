#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "installer/ui/window_system.h"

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
  // The window is going: work that waits, and any sent later, is dropped unrun and its senders
  // return. Work already running finishes.
  void Close();

 protected:
  // Tells the window's thread that work waits. False when it cannot be told: the work is then
  // dropped.
  virtual bool Notify(unsigned /*message*/) { return true; }

 private:
  struct Item {
    unsigned message;
    std::function<void()> work;
    bool done = false;  // ran, or dropped
  };
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item*> waiting_;
  bool closed_ = false;
};

// The real window's hand-over: each piece of work posts its message to the form, and the form's
// handler of that message calls Deliver on the form's thread.
class WindowHandOver : public QueuedHandOver {
 public:
  WindowHandOver(ui::WindowSystem& windows, ui::Form& form) : windows_(windows), window_(form.NativeHandle()) {}

 protected:
  bool Notify(unsigned message) override { return windows_.PostWindowMessage(window_, message, 0, 0); }

 private:
  ui::WindowSystem& windows_;
  void* window_;
};

}  // namespace quillon::offers
