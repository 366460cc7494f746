#include "gui/win32/code_writes.h"

#include <windows.h>

#include <cstring>

namespace gui::win32 {
namespace {

using UnalignedU32 = std::uint32_t __attribute__((aligned(1)));

}  // namespace

// A 4-byte write (a call's displacement, on build 3 made while the game runs) is one 32-bit
// store: a thread running the call sees the old target or the new one, never a mix.
bool WriteCode(std::uint32_t address, const void* bytes, std::size_t size) {
  void* at = reinterpret_cast<void*>(static_cast<std::uintptr_t>(address));
  DWORD old_protection = 0;
  if (!VirtualProtect(at, size, PAGE_EXECUTE_READWRITE, &old_protection)) return false;
  if (size == 4) {
    std::uint32_t value;
    std::memcpy(&value, bytes, 4);
    *static_cast<volatile UnalignedU32*>(at) = value;
  } else {
    std::memcpy(at, bytes, size);
  }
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
