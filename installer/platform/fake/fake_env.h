#pragma once
#include "installer/platform/env.h"
#include "installer/platform/fake/fake_processes.h"
#include "installer/platform/fake/fake_shell.h"
#include "installer/platform/fake/fake_system.h"
#include "installer/platform/fake/memory_file_system.h"
#include "installer/platform/memory_registry.h"
#include "installer/platform/fake/recording_prompts.h"

namespace quillon {

// One of each fake, wired together (the shell writes its links into `files`).
struct FakeEnv {
  MemoryFileSystem files;
  MemoryRegistry registry;
  FakeShell shell{&files};
  RecordingPrompts prompts;
  FakeProcesses processes;
  FakeSystem system;

  Env env() { return Env{&files, &registry, &shell, &prompts, &processes, &system}; }
};

}  // namespace quillon
