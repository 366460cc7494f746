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

// Fills `registry` from the text. Lines that cannot be read are left out (values after an
// unreadable key line with them); nothing in the text can make this fail.
void ParseRegistry(std::string_view text, MemoryRegistry* registry);

}  // namespace quillon::posix
