#pragma once
// What Hooks.asi exports to the plug-ins it loads. Plug-ins call these from their own entry
// points, while Hooks loads them.

#if defined(HOOKS_BUILDING_DLL)
#define HOOKS_API __declspec(dllexport)
#else
#define HOOKS_API __declspec(dllimport)
#endif

// Registers `callback` for hook point `point` (1 to 8). Callbacks of a point run in registration
// order; one registered twice runs twice. Points 1 to 7 call `void()`, point 8 calls
// `void(void* object)`. The table holds 1000 registrations; later ones are dropped.
HOOKS_API void AddHook(int point, void* callback);
HOOKS_API void AddHook(int point, void (*callback)());

// The game build Hooks found at load: 1, 2 or 3, or 0 for an unrecognised one (then no hook point
// ever runs).
HOOKS_API int GetGameVersion();
