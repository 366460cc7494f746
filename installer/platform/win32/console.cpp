#include "installer/platform/console.h"

#include <io.h>

#include <cstdio>

#include "installer/platform/win32/windows_api.h"

namespace quillon {

void UseUtf8Console() { SetConsoleOutputCP(CP_UTF8); }

bool StdoutIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

}  // namespace quillon
