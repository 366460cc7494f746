#pragma once
#include <cstdint>

namespace gamesim {

// One call into the game's code, made the way the game's own caller would: ECX set, no stack
// arguments. The registers a called routine must keep are set to known values first, so that a
// dispatcher that loses one of them, or leaves the stack unbalanced, shows up.
struct SiteCall {
  std::uint32_t entry = 0;  // in
  std::uint32_t ecx = 0;    // in
  std::uint32_t eax = 0;
  std::uint32_t ebx = 0;
  std::uint32_t esi = 0;
  std::uint32_t edi = 0;
  std::uint32_t ebp = 0;
  std::uint32_t esp_before = 0;
  std::uint32_t esp_after = 0;

  bool KeptRegisters() const;
};

void CallSite(SiteCall& call);

}  // namespace gamesim
