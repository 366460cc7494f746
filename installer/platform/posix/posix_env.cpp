/*
 * Hands out one process-wide Env built from function-local statics on its first call. `files` is
 * declared first because the shell and process services are given its address, so all three use
 * the same file system object.
 */
#include "installer/platform/env.h"
#include "installer/platform/posix/posix_file_system.h"
#include "installer/platform/posix/posix_processes.h"
#include "installer/platform/posix/posix_prompts.h"
#include "installer/platform/posix/posix_registry.h"
#include "installer/platform/posix/posix_shell.h"
#include "installer/platform/posix/posix_system.h"

namespace quillon {

Env& DefaultEnv() {
  static PosixFileSystem files;
  static PosixRegistry registry;
  static PosixShell shell(&files);
  static PosixPrompts prompts;
  static PosixProcesses processes(&files);
  static PosixSystem system;
  static Env env{&files, &registry, &shell, &prompts, &processes, &system};
  return env;
}

}  // namespace quillon
