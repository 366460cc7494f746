#pragma once
#include <cstdint>

#include "Hooks/game_versions.h"

namespace hooks {

// Entry addresses of the dispatchers, indexed like GameBuild::sites.
void DispatcherAddresses(std::uint32_t (&addresses)[kSiteCount]);

}  // namespace hooks
