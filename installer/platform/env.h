#pragma once
#include "installer/platform/file_system.h"
#include "installer/platform/processes.h"
#include "installer/platform/prompts.h"
#include "installer/platform/registry.h"
#include "installer/platform/shell.h"
#include "installer/platform/system.h"

namespace quillon {

// Everything the engine asks of the operating system. The engine reaches the OS only through
// an Env, so tests swap any service for a fake (see installer/platform/fake).
struct Env {
  FileSystem* files = nullptr;
  Registry* registry = nullptr;
  Shell* shell = nullptr;
  Prompts* prompts = nullptr;
  Processes* processes = nullptr;
  System* system = nullptr;
};

// The real platform of this build (win32 on Windows, posix elsewhere); lives for the process.
Env& DefaultEnv();

}  // namespace quillon
