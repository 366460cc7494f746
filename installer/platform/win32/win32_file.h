/*
 * Wraps one open Win32 file handle as a File: reads and writes go to the system in DWORD-sized
 * chunks, and Truncate puts the caller's position back afterwards.
 */
#pragma once
#include "installer/platform/file_system.h"
#include "installer/platform/win32/windows_api.h"

namespace quillon::win32 {

// An open file handle; closed when destroyed.
class Win32File : public File {
 public:
  // Takes ownership of the handle, which the destructor closes; copying is deleted so only one
  // object holds it.
  explicit Win32File(HANDLE handle) : handle_(handle) {}
  ~Win32File() override;
  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;

  ErrorCode Read(void* buffer, std::size_t size, std::size_t* read) override;
  ErrorCode Write(const void* buffer, std::size_t size) override;
  ErrorCode Seek(std::uint64_t position) override;
  std::uint64_t Position() const override;
  ErrorCode Size(std::uint64_t* size) override;
  ErrorCode Truncate(std::uint64_t size) override;
  ErrorCode Flush() override;

 private:
  HANDLE handle_;
};

}  // namespace quillon::win32
