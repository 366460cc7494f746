#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "installer/platform/file_system.h"

namespace quillon {

// Copies a range of one file into another on a thread of its own, so that the caller can go on
// with other work meanwhile: a file being written while another one is saved goes almost twice
// as fast as the two one after the other. `out` is written over from its start and cut to the
// range's length; it is closed on the copying thread.
class BackgroundCopy {
 public:
  // Takes `out` and starts; null, with `out` left to the caller, when no thread can be started.
  // `in` must allow concurrent reads (File::ConcurrentReads) and outlive the copy.
  static std::unique_ptr<BackgroundCopy> Start(File& in, std::uint64_t offset, std::uint64_t size,
                                               std::unique_ptr<File>& out);
  ~BackgroundCopy();  // waits for the copy
  BackgroundCopy(const BackgroundCopy&) = delete;
  BackgroundCopy& operator=(const BackgroundCopy&) = delete;

  // Waits at most `wait`; true once the copy has ended.
  bool WaitFor(std::chrono::milliseconds wait);
  // Bytes copied since the last call.
  std::uint64_t TakeProgress() { return progress_.exchange(0); }
  // How the copy ended; waits for it. A source shorter than the range is a read fault.
  CopyResult Result();

 private:
  BackgroundCopy(File& in, std::uint64_t offset, std::uint64_t size, std::unique_ptr<File> out);
  void Run();

  File& in_;
  const std::uint64_t offset_;
  const std::uint64_t size_;
  std::unique_ptr<File> out_;
  std::atomic<std::uint64_t> progress_{0};
  std::mutex mutex_;
  std::condition_variable ended_signal_;
  bool ended_ = false;
  CopyResult result_;
  std::thread thread_;
};

}  // namespace quillon
