#pragma once
#include <cstddef>
#include <cstdint>

namespace gui::win32 {

// Writes into the game's code: the bytes are made writable, written, and given their old
// protection back. False (nothing written) when their protection cannot be changed.
bool WriteCode(std::uint32_t address, const void* bytes, std::size_t size);

// Reads a 32-bit value of the game's.
std::uint32_t ReadU32(std::uint32_t address);

}  // namespace gui::win32
