#include "installer/app/offers/hand_over.h"

#include <algorithm>
#include <chrono>

namespace quillon::offers {

void QueuedHandOver::Send(unsigned message, std::function<void()> work) {
  Item item{message, std::move(work)};
  std::unique_lock lock(mutex_);
  if (closed_) return;
  waiting_.push_back(&item);
  changed_.notify_all();
  lock.unlock();
  const bool told = Notify(message);
  lock.lock();
  if (!told) {
    // Unless the window's thread took it meanwhile, nobody will run it.
    const auto it = std::find(waiting_.begin(), waiting_.end(), &item);
    if (it != waiting_.end()) {
      waiting_.erase(it);
      return;
    }
  }
  changed_.wait(lock, [&] { return item.done; });
}

int QueuedHandOver::Deliver() {
  int ran = 0;
  for (;;) {
    Item* item = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (waiting_.empty()) return ran;
      item = waiting_.front();
      waiting_.pop_front();
    }
    item->work();
    ++ran;
    std::lock_guard lock(mutex_);
    item->done = true;
    changed_.notify_all();
  }
}

bool QueuedHandOver::WaitForWork(int timeout_ms) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return !waiting_.empty(); });
}

void QueuedHandOver::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  for (Item* item : waiting_) item->done = true;
  waiting_.clear();
  changed_.notify_all();
}

}  // namespace quillon::offers
