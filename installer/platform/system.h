#pragma once
#include <cstdint>
#include <string>

namespace quillon {

// Process-wide facts and services that are neither files nor the registry.
class System {
 public:
  virtual ~System() = default;
  // Full path of the running executable.
  virtual std::string ModulePath() = 0;
  // An environment variable, "" when unset.
  virtual std::string GetEnvironment(const std::string& name) = 0;
  // Milliseconds from an arbitrary start, for intervals.
  virtual std::uint64_t TickMilliseconds() = 0;
  virtual void Sleep(std::uint32_t milliseconds) = 0;
};

}  // namespace quillon
