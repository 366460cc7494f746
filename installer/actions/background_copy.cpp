#include "installer/actions/background_copy.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <vector>

namespace quillon {
namespace {
// A quarter mebibyte stays in the second-level cache between the read and the write, and each
// thread's fresh buffer costs a quarter of the page faults of a mebibyte (a tenth less
// processor time over a 256 MiB install).
constexpr std::size_t kChunk = 256 << 10;
}  // namespace

BackgroundCopy::BackgroundCopy(File& in, std::uint64_t offset, std::uint64_t size,
                               std::unique_ptr<File> out)
    : in_(in), offset_(offset), size_(size), out_(std::move(out)) {}

std::unique_ptr<BackgroundCopy> BackgroundCopy::Start(File& in, std::uint64_t offset,
                                                      std::uint64_t size,
                                                      std::unique_ptr<File>& out) {
  std::unique_ptr<BackgroundCopy> copy(new BackgroundCopy(in, offset, size, std::move(out)));
  try {
    copy->thread_ = std::thread([c = copy.get()] { c->Run(); });
  } catch (const std::system_error&) {
    out = std::move(copy->out_);
    return nullptr;
  }
  return copy;
}

BackgroundCopy::~BackgroundCopy() {
  if (thread_.joinable()) thread_.join();
}

void BackgroundCopy::Run() {
  CopyResult result;
  std::vector<std::uint8_t> buffer;
  try {
    buffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size_, kChunk)));
  } catch (const std::bad_alloc&) {
    result.write = err::kNotEnoughMemory;
  }
  while (result.ok() && result.copied < size_) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(size_ - result.copied, buffer.size()));
    std::size_t got = 0;
    result.read = in_.ReadAt(offset_ + result.copied, buffer.data(), want, &got);
    if (result.ok() && got != want) result.read = err::kReadFault;  // the source shrank
    if (result.ok()) result.write = out_->Write(buffer.data(), got);
    if (!result.ok()) break;
    result.copied += got;
    progress_ += got;
  }
  if (result.ok()) result.write = out_->Truncate(size_);
  out_.reset();
  std::lock_guard<std::mutex> lock(mutex_);
  result_ = result;
  ended_ = true;
  ended_signal_.notify_all();
}

bool BackgroundCopy::WaitFor(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  return ended_signal_.wait_for(lock, wait, [this] { return ended_; });
}

CopyResult BackgroundCopy::Result() {
  if (thread_.joinable()) thread_.join();
  return result_;
}

}  // namespace quillon
