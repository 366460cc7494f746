#include "installer/game/img/saved_ranges.h"

#include <algorithm>

namespace quillon::img {

std::vector<ByteRange> SavedRanges::Unsaved(ByteRange write) const {
  std::vector<ByteRange> out;
  std::uint64_t at = write.start;
  const std::uint64_t end = std::min(write.end, original_length_);
  if (at >= end) return out;
  // The saved range that starts at or before `at`, then every one after it up to `end`.
  auto it = saved_.upper_bound(at);
  if (it != saved_.begin()) --it;
  for (; it != saved_.end() && it->first < end && at < end; ++it) {
    if (it->second <= at) continue;
    if (it->first > at) out.push_back({at, it->first});
    at = std::max(at, it->second);
  }
  if (at < end) out.push_back({at, end});
  return out;
}

void SavedRanges::MarkSaved(ByteRange range) {
  if (range.start >= range.end) return;
  std::uint64_t start = range.start;
  std::uint64_t end = range.end;
  auto it = saved_.upper_bound(start);
  if (it != saved_.begin()) {
    auto before = std::prev(it);
    if (before->second >= start) it = before;
  }
  while (it != saved_.end() && it->first <= end) {
    start = std::min(start, it->first);
    end = std::max(end, it->second);
    it = saved_.erase(it);
  }
  saved_.emplace(start, end);
}

}  // namespace quillon::img
