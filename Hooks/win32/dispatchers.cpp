#include "Hooks/win32/dispatchers.h"

#include "Hooks/win32/hooks_state.h"

std::uint32_t hooks_routines[hooks::kSiteCount] = {};

extern "C" void hooks_run_callbacks(std::int32_t point) {
  hooks::RunCallbacks(hooks::g_hook_table, point);
}

namespace hooks {
namespace {

using PlainRoutine = void (*)();
using MemberRoutine = void(__attribute__((thiscall)) *)(void* object);

#define HOOKS_STR2(x) #x
#define HOOKS_STR(x) HOOKS_STR2(x)

// Points 1 to 3: callbacks, then a jump into the game's routine, which so returns straight to
// the game with whatever result it has, in whatever registers it has it.
#define HOOKS_CALLBACKS_THEN_ROUTINE(name, point, index)             \
  __attribute__((naked)) void name() {                               \
    asm("pushl $" HOOKS_STR(point) "\n\t"                            \
        "call _hooks_run_callbacks\n\t"                              \
        "addl $4, %esp\n\t"                                          \
        "jmp *_hooks_routines+" HOOKS_STR(index) "*4");              \
  }

HOOKS_CALLBACKS_THEN_ROUTINE(DispatchPoint1, 1, 0)
HOOKS_CALLBACKS_THEN_ROUTINE(DispatchPoint2, 2, 1)
HOOKS_CALLBACKS_THEN_ROUTINE(DispatchPoint3, 3, 2)

// Points 4 and 5 share a call of a member routine: the object arrives in ECX and goes on to the
// routine in ECX.
void __attribute__((thiscall)) DispatchPoints4And5(void* object) {
  AroundRoutine(g_hook_table,
                [object] { reinterpret_cast<MemberRoutine>(hooks_routines[3])(object); });
}

void DispatchPoint6() {
  RoutineThenCallbacks(g_hook_table, 6, [] { reinterpret_cast<PlainRoutine>(hooks_routines[4])(); });
}

void DispatchPoint7() {
  RoutineThenCallbacks(g_hook_table, 7, [] { reinterpret_cast<PlainRoutine>(hooks_routines[5])(); });
}

// Point 8 is reached by a jump from inside a member routine, with its object in ECX; the plain
// return goes back to that routine's caller.
void __attribute__((thiscall)) DispatchPoint8(void* object) {
  RoutineThenObjectCallbacks(
      g_hook_table, object,
      [object] { reinterpret_cast<MemberRoutine>(hooks_routines[6])(object); });
}

template <class F>
std::uint32_t AddressOf(F* function) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(function));
}

}  // namespace

void DispatcherAddresses(std::uint32_t (&addresses)[kSiteCount]) {
  addresses[0] = AddressOf(DispatchPoint1);
  addresses[1] = AddressOf(DispatchPoint2);
  addresses[2] = AddressOf(DispatchPoint3);
  addresses[3] = AddressOf(DispatchPoints4And5);
  addresses[4] = AddressOf(DispatchPoint6);
  addresses[5] = AddressOf(DispatchPoint7);
  addresses[6] = AddressOf(DispatchPoint8);
}

}  // namespace hooks
