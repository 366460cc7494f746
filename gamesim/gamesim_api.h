#pragma once
// What gamesim.dll offers the test plug-ins loaded into the simulated game: they tell it when
// they load, ask it which callbacks to register, and record each call of a callback.

#if defined(GAMESIM_BUILDING_DLL)
#define GAMESIM_API __declspec(dllexport)
#else
#define GAMESIM_API __declspec(dllimport)
#endif

extern "C" {

// A plug-in at `module_path` was loaded and read `game_version` from Hooks.
GAMESIM_API void SimPluginLoaded(const char* module_path, int game_version);

// The registrations the plug-in at `module_path` is to make (see test_plugin.cpp for the form);
// empty when the run gave it none.
GAMESIM_API const char* SimPluginPlan(const char* module_path);

// A callback ran. `label` names the plug-in and the callback.
GAMESIM_API void SimRecord(const char* label);
// A point-8 callback ran with `object`.
GAMESIM_API void SimRecordObject(const char* label, void* object);
}
