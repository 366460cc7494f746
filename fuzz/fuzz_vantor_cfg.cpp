// The camera's settings file: any bytes are read without fault, and whatever is read writes
// back to a file that reads to the same settings, byte for byte.
#include <cstdint>
#include <memory>
#include <string>

#include "vantor/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto settings = std::make_unique<vantor::Settings>();
  if (!vantor::ParseSettings(bytes, settings.get())) return 0;
  const std::string written = vantor::SerializeSettings(*settings);
  auto again = std::make_unique<vantor::Settings>();
  if (!vantor::ParseSettings(written, again.get())) __builtin_trap();
  if (vantor::SerializeSettings(*again) != written) __builtin_trap();
  return 0;
}
