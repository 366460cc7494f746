#include "gamesim/game_space.h"

#include <cstring>

#include "gamesim/game_layout.h"

namespace gamesim {
namespace {

void* At(std::uint32_t address) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address));
}

}  // namespace

bool CoversGameSpace(const void* begin, const void* end) {
  const auto b = reinterpret_cast<std::uintptr_t>(begin);
  const auto e = reinterpret_cast<std::uintptr_t>(end);
  return b <= kGameSpaceBegin && e >= kGameSpaceEnd;
}

bool Protect(std::uint32_t address, std::size_t size, DWORD protection) {
  DWORD old = 0;
  return VirtualProtect(At(address), size, protection, &old) != 0;
}

DWORD ProtectionAt(std::uint32_t address) {
  MEMORY_BASIC_INFORMATION info;
  if (VirtualQuery(At(address), &info, sizeof info) != sizeof info) return 0;
  return info.Protect;
}

void Poke(std::uint32_t address, const void* bytes, std::size_t size) {
  DWORD old = 0;
  VirtualProtect(At(address), size, PAGE_EXECUTE_READWRITE, &old);
  std::memcpy(At(address), bytes, size);
  DWORD ignored = 0;
  VirtualProtect(At(address), size, old, &ignored);
  FlushInstructionCache(GetCurrentProcess(), At(address), size);
}

void Peek(std::uint32_t address, void* bytes, std::size_t size) {
  std::memcpy(bytes, At(address), size);
}

}  // namespace gamesim
