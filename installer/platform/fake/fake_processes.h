#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "installer/platform/processes.h"

namespace quillon {

struct StartedProgram {
  std::string program;
  std::string arguments;
  std::vector<std::pair<std::string, std::string>> environment;
};

// Running processes from a list, mutexes that exist only within this object (another process
// holding one is simulated with HoldElsewhere), programs recorded instead of started. Mutexes
// handed out must not outlive the object.
class FakeProcesses : public Processes {
 public:
  bool IsRunning(const std::vector<std::string>& names) override;
  ErrorCode AcquireMutex(const std::string& name, std::unique_ptr<NamedMutex>* mutex) override;
  ErrorCode StartHidden(const std::string& program, const std::string& arguments) override;
  ErrorCode StartHiddenWithEnvironment(
      const std::string& program, const std::string& arguments,
      const std::vector<std::pair<std::string, std::string>>& variables) override;

  void SetRunning(std::vector<std::string> names) { running_ = std::move(names); }
  void HoldElsewhere(const std::string& name) { held_.insert(name); }
  void ReleaseElsewhere(const std::string& name) { held_.erase(name); }
  bool IsHeld(const std::string& name) const { return held_.count(name) != 0; }
  void FailStarts(ErrorCode code) { start_error_ = code; }
  const std::vector<StartedProgram>& started() const { return started_; }

 private:
  class Held;
  std::vector<std::string> running_;
  std::set<std::string> held_;  // names compare exactly, as Windows mutex names do
  std::vector<StartedProgram> started_;
  ErrorCode start_error_ = err::kSuccess;
};

}  // namespace quillon
