#include "gui/win32/code_writes.h"

#include <windows.h>

#include <cstring>

namespace gui::win32 {

bool WriteCode(std::uint32_t address, const void* bytes, std::size_t size) {
  void* at = reinterpret_cast<void*>(static_cast<std::uintptr_t>(address));
  DWORD old_protection = 0;
  if (!VirtualProtect(at, size, PAGE_EXECUTE_READWRITE, &old_protection)) return false;
  std::memcpy(at, bytes, size);
  DWORD ignored = 0;
  VirtualProtect(at, size, old_protection, &ignored);
  FlushInstructionCache(GetCurrentProcess(), at, size);
  return true;
}

std::uint32_t ReadU32(std::uint32_t address) {
  std::uint32_t value;
  std::memcpy(&value, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(address)),
              sizeof value);
  return value;
}

}  // namespace gui::win32
