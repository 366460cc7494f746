#pragma once

namespace gui::win32 {

// Sends the game's flush call through the toolkit's flush: at once, or for build 3 from a
// thread that first waits for the game's code to reach its final form. Nothing for version 0.
void InstallFlush(int version);

}  // namespace gui::win32
