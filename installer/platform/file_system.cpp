#include "installer/platform/file_system.h"

#include <algorithm>

namespace quillon {

namespace {
constexpr std::size_t kCopyBuffer = 1 << 20;
}  // namespace

CopyResult File::CopyTo(File& out, std::size_t size, std::vector<std::uint8_t>& buffer) {
  CopyResult result;
  if (buffer.size() < std::min(size, kCopyBuffer)) buffer.resize(std::min(size, kCopyBuffer));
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

ErrorCode File::ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t* read) {
  const std::uint64_t back = Position();
  ErrorCode e = Seek(offset);
  if (e == err::kSuccess) e = Read(buffer, size, read);
  const ErrorCode restored = Seek(back);
  return e != err::kSuccess ? e : restored;
}

}  // namespace quillon
