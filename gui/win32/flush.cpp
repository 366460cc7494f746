/*
 * Routes the game's frame flush through the toolkit. One call instruction in the game's code is
 * repointed at Flush, which runs the game's own flush routine and then drains the toolkit's draw
 * queue through a GameRenderer. That renderer is built from the game's render-state setter and its
 * 2D drawing routine. InstallFlush stores the build's addresses in g_flush_build before patching,
 * and Flush reads them on every call. For build 3 the patch is made from a thread that waits for
 * the game's code to reach its final form.
 */
#include "gui/win32/flush.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "gui/draw_queue.h"
#include "gui/game_addresses.h"
#include "gui/win32/code_writes.h"

namespace gui::win32 {
namespace {

constexpr DWORD kVersion3PollMs = 100;

const GameAddresses* g_flush_build = nullptr;

using RenderStateSetter = int(__cdecl*)(int state, std::uintptr_t value);
using DrawPrimitiveRoutine = int(__cdecl*)(int type, GUIVertex* vertices, int count);
using FlushRoutine = std::uint32_t(__attribute__((thiscall)) *)(void* object);

// The game's renderer: states through the engine record's setter, primitives through the
// game's 2D drawing routine.
class GameRenderer : public RenderDevice {
 public:
  // The setter is read through the engine record each time a renderer is made. Flush makes one per
  // call, so the setter is looked up again on every flush.
  explicit GameRenderer(const GameAddresses& build)
      : setter_(*reinterpret_cast<RenderStateSetter*>(
            static_cast<std::uintptr_t>(ReadU32(build.engine_record) +
                                        kEngineRenderStateSetterOffset))),
        draw_(reinterpret_cast<DrawPrimitiveRoutine>(
            static_cast<std::uintptr_t>(build.draw_primitive))) {}

  void SetRenderState(int state, std::uintptr_t value) override { setter_(state, value); }
  void DrawPrimitive(int type, GUIVertex* vertices, int count) override {
    draw_(type, vertices, count);
  }

 private:
  RenderStateSetter setter_;
  DrawPrimitiveRoutine draw_;
};

// The game's own routine first, with ECX as the game set it; its result goes back to the game.
std::uint32_t __attribute__((thiscall)) Flush(void* object) {
  const std::uint32_t result = reinterpret_cast<FlushRoutine>(
      static_cast<std::uintptr_t>(g_flush_build->flush_routine))(object);
  GameRenderer renderer(*g_flush_build);
  FlushQueue(renderer);
  return result;
}

void PatchFlushCall() {
  const std::uint32_t displacement_at = g_flush_build->flush_call + 1;
  const std::uint32_t target =
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&Flush));
  // A rel32 call is relative to the end of its 5-byte instruction. With the call at 0x1000 and
  // Flush at 0x2000, the displacement is 0x2000 - 0x1005 = 0xFFB.
  const std::uint32_t displacement = target - (displacement_at + 4);
  WriteCode(displacement_at, &displacement, sizeof displacement);
}

// Polls every 100 ms until the probe address holds the build-3 final value, then patches once.
DWORD WINAPI WaitForFinalCodeThenPatch(LPVOID) {
  while (ReadU32(kVersionProbe) != kVersion3FinalProbe) Sleep(kVersion3PollMs);
  PatchFlushCall();
  return 0;
}

}  // namespace

void InstallFlush(int version) {
  // Versions outside 1 to 3 leave the game's call untouched.
  if (version < 1 || version > 3) return;
  g_flush_build = &AddressesFor(version);
  if (version == 3) {
    HANDLE thread = CreateThread(nullptr, 0, WaitForFinalCodeThenPatch, nullptr, 0, nullptr);
    // The handle is closed at once while the thread keeps running. If the thread cannot be
    // created, build 3 is never patched.
    if (thread != nullptr) CloseHandle(thread);
    return;
  }
  PatchFlushCall();
}

}  // namespace gui::win32
