#include "installer/platform/file_system.h"

#include <algorithm>

namespace quillon {

CopyResult File::CopyTo(File& out, std::size_t size, std::vector<std::uint8_t>& buffer) {
  CopyResult result;
  while (result.copied < size) {
    const std::size_t want = std::min(size - result.copied, buffer.size());
    std::size_t got = 0;
    result.read = Read(buffer.data(), want, &got);
    if (result.read != err::kSuccess || got == 0) break;
    result.write = out.Write(buffer.data(), got);
    if (result.write != err::kSuccess) break;
    result.copied += got;
    if (got < want) break;
  }
  return result;
}

}  // namespace quillon
