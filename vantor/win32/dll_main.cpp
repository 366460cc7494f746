// Vantor.sp's entry point: it hangs the camera's callbacks on Hooks' points, asks the game
// version, patches the game's start-up places and loads the settings. Nothing is reported: in the
// game there is no one to report to.
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "Hooks/hooks_api.h"
#include "vantor/game_addresses.h"
#include "vantor/plugin.h"
#include "vantor/win32/game_memory.h"

namespace {

vantor::win32::GameMemory g_game;
vantor::Plugin g_plugin(g_game);

}  // namespace

// Read by the detour: where the game keeps its pointer to the player's character, and where the
// detoured routine goes on after the instructions the jump replaced.
extern "C" {
std::uint32_t vantor_player_slot = 0;
std::uint32_t vantor_detour_continue = 0;
}

namespace {

// Stands in for the entry of the game's member routine: for the player's character it answers
// 1 at once; for any other object it runs the routine's first instructions (the ones the jump
// replaced) and goes on in the routine.
__attribute__((naked)) void Detour() {
  asm("pushl %eax\n\t"
      "movl _vantor_player_slot, %eax\n\t"
      "movl (%eax), %eax\n\t"
      "cmpl %eax, %ecx\n\t"
      "popl %eax\n\t"
      "jne 1f\n\t"
      "movb $1, %al\n\t"
      "ret\n"
      "1:\n\t"
      "subl $16, %esp\n\t"
      "pushl %esi\n\t"
      "movl %ecx, %esi\n\t"
      "jmp *_vantor_detour_continue");
}

void WriteJumpToDetour(const vantor::GameAddresses& table) {
  std::uint8_t jump[5] = {0xE9};
  const std::uint32_t displacement =
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&Detour)) -
      (table.detour_entry + 5);
  std::memcpy(jump + 1, &displacement, 4);
  vantor::win32::WriteCode(table.detour_entry, jump, sizeof jump);
}

// Build 3's code is unpacked while the game starts: wait until it is final, then jump.
DWORD WINAPI WaitForFinalCode(LPVOID parameter) {
  const auto* table = static_cast<const vantor::GameAddresses*>(parameter);
  for (;;) {
    std::uint32_t probe = 0;
    std::memcpy(&probe, reinterpret_cast<const void*>(std::uintptr_t{vantor::kVersionProbe}),
                sizeof probe);
    if (probe == vantor::kVersion3FinalProbe) break;
    Sleep(100);
  }
  WriteJumpToDetour(*table);
  return 0;
}

void PatchStartUp(int version) {
  const vantor::GameAddresses* table = vantor::AddressesFor(version);
  if (table == nullptr) return;
  vantor_player_slot = table->player_character;
  vantor_detour_continue = table->detour_continue;
  if (version == 3) {
    HANDLE thread = CreateThread(nullptr, 0, WaitForFinalCode,
                                 const_cast<vantor::GameAddresses*>(table), 0, nullptr);
    if (thread != nullptr) CloseHandle(thread);
    return;
  }
  WriteJumpToDetour(*table);
  if (table->nop_block != 0) {
    const std::uint8_t nops[6] = {0x90, 0x90, 0x90, 0x90, 0x90, 0x90};
    vantor::win32::WriteCode(table->nop_block, nops, sizeof nops);
  }
}

void Nothing() {}
void PerFrameUpdate() { g_plugin.PerFrameUpdate(); }
void SetUp() { g_plugin.SetUp(); }
void BeforeCamera() { g_plugin.BeforeCamera(); }
void AfterCamera() { g_plugin.AfterCamera(); }
void OnFootMovement() { g_plugin.OnFootMovement(); }
void AfterCharacter(void* object) { g_plugin.AfterCharacter(object); }

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  AddHook(1, PerFrameUpdate);
  AddHook(2, SetUp);
  AddHook(3, Nothing);
  AddHook(4, BeforeCamera);
  AddHook(5, AfterCamera);
  AddHook(6, OnFootMovement);
  AddHook(7, Nothing);
  AddHook(8, reinterpret_cast<void*>(&AfterCharacter));
  GetGameVersion();
  const int version = GetGameVersion();
  PatchStartUp(version);
  g_plugin.Start(version);
  return TRUE;
}
