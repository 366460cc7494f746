#include "bench/common/random_file.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace quillon::bench {

void WriteRandomFile(const std::filesystem::path& path, std::size_t size, std::uint64_t seed) {
  std::ofstream out(path, std::ios::binary);
  std::vector<std::uint64_t> block(1 << 17);
  for (std::size_t done = 0; done < size;) {
    for (std::uint64_t& v : block) {
      seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
      v = seed;
    }
    const std::size_t n = std::min(size - done, block.size() * sizeof(std::uint64_t));
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
    done += n;
  }
}

}  // namespace quillon::bench
