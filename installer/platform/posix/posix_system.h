#pragma once
#include "installer/platform/system.h"

namespace quillon {

class PosixSystem : public System {
 public:
  // From /proc/self/exe.
  std::string ModulePath() override;
  std::string GetEnvironment(const std::string& name) override;
  // A steady clock, untouched by changes of the wall clock.
  std::uint64_t TickMilliseconds() override;
  void Sleep(std::uint32_t milliseconds) override;
};

}  // namespace quillon
