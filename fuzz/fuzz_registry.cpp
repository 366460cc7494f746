// The registry file: whatever it reads, writing it back and reading that again gives the same.
#include <cstdint>
#include <string_view>

#include "installer/platform/posix/registry_file.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryRegistry registry;
  if (!posix::ParseRegistry(std::string_view(reinterpret_cast<const char*>(data), size), &registry)) {
    return 0;
  }
  const std::string text = posix::FormatRegistry(registry);
  MemoryRegistry again;
  if (!posix::ParseRegistry(text, &again) || posix::FormatRegistry(again) != text) __builtin_trap();
  return 0;
}
