#pragma once
#include <cstdint>

#include "Hooks/game_versions.h"
#include "Hooks/hook_table.h"

namespace hooks {

// The registrations plug-ins made; read by the dispatchers from whatever thread runs a site.
extern HookTable g_hook_table;

// The game version found at load.
extern int g_game_version;

}  // namespace hooks

// The routine each site called before the patch, indexed like GameBuild::sites. The dispatchers
// reach it from assembly, hence the C name.
extern "C" std::uint32_t hooks_routines[hooks::kSiteCount];
