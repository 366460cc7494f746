#include "installer/platform/env.h"
#include "installer/platform/win32/win32_file_system.h"
#include "installer/platform/win32/win32_processes.h"
#include "installer/platform/win32/win32_prompts.h"
#include "installer/platform/win32/win32_registry.h"
#include "installer/platform/win32/win32_shell.h"
#include "installer/platform/win32/win32_system.h"

namespace quillon {

Env& DefaultEnv() {
  static Win32FileSystem files;
  static Win32Registry registry;
  static Win32Shell shell;
  static Win32Prompts prompts;
  static Win32Processes processes;
  static Win32System system;
  static Env env{&files, &registry, &shell, &prompts, &processes, &system};
  return env;
}

}  // namespace quillon
