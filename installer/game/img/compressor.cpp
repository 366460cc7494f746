#include "installer/game/img/compressor.h"

#include <algorithm>

namespace quillon::img {

void TCompressor::AddBlock(std::uint32_t offset, std::uint32_t size) {
  extents_.push_back({offset, size});
}

std::uint32_t TCompressor::FindFreeBlock(std::uint32_t need, std::uint32_t end_sector) {
  if (extents_.empty()) return end_sector;
  std::stable_sort(extents_.begin(), extents_.end(),
                   [](const Extent& a, const Extent& b) { return a.offset < b.offset; });
  // The last extent stands for the end of the file: its "gap" is the end sector itself and
  // starts there. Picking the smallest qualifying gap, lowest first among equals, is what a
  // stable sort by gap followed by taking the first larger than the need gives.
  // A gap starts after every extent so far, not just the previous one: an extent lying inside
  // an earlier, larger one must not make the rest of that one look free.
  bool found = false;
  std::int64_t best_gap = 0;
  std::uint32_t best_start = end_sector;
  std::int64_t end = 0;
  for (std::size_t i = 0; i < extents_.size(); ++i) {
    end = std::max<std::int64_t>(end, static_cast<std::int64_t>(extents_[i].offset) + extents_[i].size);
    std::int64_t gap;
    std::uint32_t start;
    if (i + 1 == extents_.size()) {
      gap = end_sector;
      start = end_sector;
    } else {
      gap = static_cast<std::int64_t>(extents_[i + 1].offset) - end;
      start = static_cast<std::uint32_t>(std::min<std::int64_t>(end, UINT32_MAX));
    }
    if (gap > static_cast<std::int64_t>(need) && (!found || gap < best_gap)) {
      found = true;
      best_gap = gap;
      best_start = start;
    }
  }
  return found ? best_start : end_sector;
}

}  // namespace quillon::img
