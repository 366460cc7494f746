#pragma once

namespace quillon {

// The console of a command-line tool.

// Makes the console show UTF-8 output as text (a Windows console otherwise reads it in its own
// code page); elsewhere output is UTF-8 already.
void UseUtf8Console();
// Whether standard output is a terminal rather than a file or a pipe.
bool StdoutIsTerminal();

}  // namespace quillon
