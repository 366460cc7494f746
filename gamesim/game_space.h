#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace gamesim {

// The game's address range inside the launcher's image.

// True when [begin, end) of the launcher covers the whole game range.
bool CoversGameSpace(const void* begin, const void* end);

// Sets the protection of every page touching [address, address + size).
bool Protect(std::uint32_t address, std::size_t size, DWORD protection);
DWORD ProtectionAt(std::uint32_t address);

// Writes code or data as the game's loader would, whatever the page's protection is now.
void Poke(std::uint32_t address, const void* bytes, std::size_t size);
void Peek(std::uint32_t address, void* bytes, std::size_t size);

template <typename T>
void PokeValue(std::uint32_t address, T value) {
  Poke(address, &value, sizeof value);
}

template <typename T>
T PeekValue(std::uint32_t address) {
  T value;
  Peek(address, &value, sizeof value);
  return value;
}

}  // namespace gamesim
