#include "Hooks/win32/code_patching.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "Hooks/patch_bytes.h"
#include "Hooks/win32/dispatchers.h"

namespace hooks {
namespace {

constexpr DWORD kVersion3PollMs = 1000;

using UnalignedU32 = std::uint32_t __attribute__((aligned(1)));

// Each write gets its own bytes made writable and their old protection back; a displacement is
// one 32-bit store, so a thread running the site sees the old or the new target, never a mix.
void Write(const CodePatch& patch) {
  void* at = reinterpret_cast<void*>(static_cast<std::uintptr_t>(patch.address));
  DWORD old_protection = 0;
  if (!VirtualProtect(at, patch.size, PAGE_EXECUTE_READWRITE, &old_protection)) return;
  if (patch.size == 4) {
    std::uint32_t value;
    std::memcpy(&value, patch.bytes, 4);
    *static_cast<volatile UnalignedU32*>(at) = value;
  } else {
    *static_cast<volatile std::uint8_t*>(at) = patch.bytes[0];
  }
  DWORD ignored = 0;
  VirtualProtect(at, patch.size, old_protection, &ignored);
}

void PatchSites(const GameBuild& build) {
  std::uint32_t dispatchers[kSiteCount];
  DispatcherAddresses(dispatchers);
  for (const CodePatch& patch : PlanPatches(build, dispatchers)) Write(patch);
}

std::uint32_t ReadProbe() {
  return *reinterpret_cast<volatile const UnalignedU32*>(
      static_cast<std::uintptr_t>(kVersionProbeAddress));
}

DWORD WINAPI WaitForFinalCodeThenPatch(LPVOID) {
  while (ReadProbe() != kVersion3FinalProbe) Sleep(kVersion3PollMs);
  PatchSites(*FindGameBuild(3));
  return 0;
}

}  // namespace

void InstallHookPoints(int version) {
  const GameBuild* build = FindGameBuild(version);
  if (build == nullptr) return;
  if (version == 3) {
    HANDLE thread = CreateThread(nullptr, 0, WaitForFinalCodeThenPatch, nullptr, 0, nullptr);
    if (thread != nullptr) CloseHandle(thread);
    return;
  }
  PatchSites(*build);
}

}  // namespace hooks
