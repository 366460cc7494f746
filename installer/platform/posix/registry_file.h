#pragma once
#include <string>
#include <string_view>

#include "installer/platform/memory_registry.h"

namespace quillon::posix {

// The text form of the posix registry: a header line, then one line per key followed by one
// line per value of that key. Fields are separated by tabs; "%", tabs, line breaks and other
// control characters inside a field are written as %XX.
//
//   quillon-registry 1
//   K <TAB> HKLM <TAB> SOFTWARE\Halvorn
//   S <TAB> name <TAB> text
//   D <TAB> name <TAB> 42
std::string FormatRegistry(const MemoryRegistry& registry);

// Fills `registry` from the text. False when any of it cannot be read (another header or
// version, a line of another form, another encoding): such a file must not be rewritten, since
// writing back what was understood would drop the rest.
bool ParseRegistry(std::string_view text, MemoryRegistry* registry);

}  // namespace quillon::posix
