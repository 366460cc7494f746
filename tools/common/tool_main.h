#pragma once
// The entry point of a command-line tool: `run` receives the arguments as UTF-8 on every system.
// On Windows they arrive wide, so paths outside the ANSI code page stay intact, and the console
// prints UTF-8.
#include <string>
#include <vector>

#ifdef _WIN32
#include "installer/platform/console.h"
#include "installer/util/text.h"

#define QUILLON_TOOL_MAIN(run)                                                             \
  int wmain(int argc, wchar_t** argv) {                                                    \
    quillon::UseUtf8Console();                                                             \
    std::vector<std::string> args;                                                         \
    for (int i = 1; i < argc; ++i) {                                                       \
      args.push_back(quillon::Utf16ToUtf8(reinterpret_cast<const char16_t*>(argv[i])));    \
    }                                                                                      \
    return run(args);                                                                      \
  }
#else
#define QUILLON_TOOL_MAIN(run) \
  int main(int argc, char** argv) { return run(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
