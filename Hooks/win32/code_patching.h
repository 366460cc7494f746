#pragma once

namespace hooks {

// Sends the game's sites to the dispatchers: at once for builds 1 and 2; for build 3 from a
// thread that first waits for the game's code to reach its final form. Nothing for version 0.
void InstallHookPoints(int version);

}  // namespace hooks
