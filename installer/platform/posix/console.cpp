#include "installer/platform/console.h"

#include <unistd.h>

namespace quillon {

void UseUtf8Console() {}

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

}  // namespace quillon
