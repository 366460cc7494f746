#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "installer/game/img/img_format.h"

namespace quillon::img {

// Which bytes of a file, as it was when a run first opened it, the run has saved before
// overwriting them. Only the first write over a byte saves it: later writes would save the run's
// own data. Bytes past the original length need no saving: putting the file back cuts them off.
class SavedRanges {
 public:
  explicit SavedRanges(std::uint64_t original_length) : original_length_(original_length) {}

  std::uint64_t original_length() const { return original_length_; }
  // The parts of `write` inside the original length that are not saved yet, in file order.
  std::vector<ByteRange> Unsaved(ByteRange write) const;
  void MarkSaved(ByteRange range);

 private:
  std::uint64_t original_length_;
  std::map<std::uint64_t, std::uint64_t> saved_;  // start -> end; disjoint and not touching
};

}  // namespace quillon::img
