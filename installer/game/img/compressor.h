#pragma once
#include <cstdint>
#include <vector>

namespace quillon::img {

// The free-space finder: given the occupied extents of an archive, where a block of a given
// number of sectors goes.
class TCompressor {
 public:
  // Records one occupied extent (sectors).
  void AddBlock(std::uint32_t offset, std::uint32_t size);
  // The start of the smallest gap between extents that is strictly larger than `need` (an exact
  // fit is passed over; among equal gaps the lowest); `end_sector` when there is none or no
  // extent at all. The space before the first extent and after the last one is never offered,
  // nor space that an earlier extent still covers.
  std::uint32_t FindFreeBlock(std::uint32_t need, std::uint32_t end_sector);

 private:
  struct Extent {
    std::uint32_t offset;
    std::uint32_t size;
  };
  std::vector<Extent> extents_;
};

}  // namespace quillon::img
