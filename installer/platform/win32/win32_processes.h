#pragma once
#include "installer/platform/processes.h"

namespace quillon {

// Process snapshots, named mutexes and hidden child processes.
class Win32Processes : public Processes {
 public:
  bool IsRunning(const std::vector<std::string>& names) override;
  ErrorCode AcquireMutex(const std::string& name, std::unique_ptr<NamedMutex>* mutex) override;
  ErrorCode StartHidden(const std::string& program, const std::string& arguments) override;
  ErrorCode StartHiddenWithEnvironment(
      const std::string& program, const std::string& arguments,
      const std::vector<std::pair<std::string, std::string>>& variables) override;
};

}  // namespace quillon
