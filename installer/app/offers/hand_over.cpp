#include "installer/app/offers/hand_over.h"

#include <chrono>

namespace quillon::offers {

void QueuedHandOver::Send(unsigned message, std::function<void()> work) {
  Item item{message, std::move(work)};
  std::unique_lock lock(mutex_);
  waiting_.push_back(&item);
  changed_.notify_all();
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

}  // namespace quillon::offers
