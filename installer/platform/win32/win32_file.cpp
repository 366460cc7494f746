#include "installer/platform/win32/win32_file.h"

#include <algorithm>

namespace quillon::win32 {
namespace {

// ReadFile/WriteFile take a DWORD count; larger requests go in pieces.
constexpr std::size_t kMaxChunk = 0x40000000;

ErrorCode MoveTo(HANDLE handle, std::uint64_t position) {
  LARGE_INTEGER distance;
  // Positions past INT64_MAX arrive negative and the system answers ERROR_NEGATIVE_SEEK.
  distance.QuadPart = static_cast<LONGLONG>(position);
  if (!SetFilePointerEx(handle, distance, nullptr, FILE_BEGIN)) return GetLastError();
  return err::kSuccess;
}

}  // namespace

Win32File::~Win32File() { CloseHandle(handle_); }

ErrorCode Win32File::Read(void* buffer, std::size_t size, std::size_t* read) {
  auto* out = static_cast<unsigned char*>(buffer);
  std::size_t total = 0;
  ErrorCode result = err::kSuccess;
  while (total < size) {
    const DWORD want = static_cast<DWORD>(std::min(size - total, kMaxChunk));
    DWORD got = 0;
    if (!ReadFile(handle_, out + total, want, &got, nullptr)) {
      result = GetLastError();
      break;
    }
    if (got == 0) break;  // end of file
    total += got;
  }
  if (read != nullptr) *read = total;
  return result;
}

ErrorCode Win32File::Write(const void* buffer, std::size_t size) {
  const auto* in = static_cast<const unsigned char*>(buffer);
  std::size_t total = 0;
  while (total < size) {
    const DWORD want = static_cast<DWORD>(std::min(size - total, kMaxChunk));
    DWORD wrote = 0;
    if (!WriteFile(handle_, in + total, want, &wrote, nullptr)) return GetLastError();
    // A write that succeeds yet stores nothing would loop forever; the volume has no room.
    if (wrote == 0) return err::kDiskFull;
    total += wrote;
  }
  return err::kSuccess;
}

ErrorCode Win32File::Seek(std::uint64_t position) { return MoveTo(handle_, position); }

std::uint64_t Win32File::Position() const {
  LARGE_INTEGER zero;
  zero.QuadPart = 0;
  LARGE_INTEGER now;
  if (!SetFilePointerEx(handle_, zero, &now, FILE_CURRENT)) return 0;
  return static_cast<std::uint64_t>(now.QuadPart);
}

ErrorCode Win32File::Size(std::uint64_t* size) {
  LARGE_INTEGER value;
  if (!GetFileSizeEx(handle_, &value)) return GetLastError();
  *size = static_cast<std::uint64_t>(value.QuadPart);
  return err::kSuccess;
}

ErrorCode Win32File::Truncate(std::uint64_t size) {
  // SetEndOfFile cuts at the file pointer; the caller's position is kept as it was.
  const std::uint64_t position = Position();
  if (ErrorCode e = MoveTo(handle_, size); e != err::kSuccess) return e;
  ErrorCode result = err::kSuccess;
  if (!SetEndOfFile(handle_)) result = GetLastError();
  MoveTo(handle_, position);
  return result;
}

ErrorCode Win32File::Flush() {
  if (!FlushFileBuffers(handle_)) return GetLastError();
  return err::kSuccess;
}

}  // namespace quillon::win32
