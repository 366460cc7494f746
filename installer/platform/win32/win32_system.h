#pragma once
#include "installer/platform/system.h"

namespace quillon {

class Win32System : public System {
 public:
  std::string ModulePath() override;
  std::string GetEnvironment(const std::string& name) override;
  std::uint64_t TickMilliseconds() override;
  void Sleep(std::uint32_t milliseconds) override;
};

}  // namespace quillon
