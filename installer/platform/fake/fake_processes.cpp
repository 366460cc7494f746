#include "installer/platform/fake/fake_processes.h"

#include "installer/util/text.h"

namespace quillon {

class FakeProcesses::Held : public NamedMutex {
 public:
  Held(FakeProcesses* owner, std::string name) : owner_(owner), name_(std::move(name)) {}
  ~Held() override { owner_->held_.erase(name_); }

 private:
  FakeProcesses* owner_;
  std::string name_;
};

bool FakeProcesses::IsRunning(const std::vector<std::string>& names) {
  for (const std::string& running : running_) {
    for (const std::string& name : names) {
      if (EqualsIgnoreCase(running, name)) return true;
    }
  }
  return false;
}

ErrorCode FakeProcesses::AcquireMutex(const std::string& name,
                                      std::unique_ptr<NamedMutex>* mutex) {
  if (!held_.insert(name).second) return err::kAlreadyExists;
  *mutex = std::make_unique<Held>(this, name);
  return err::kSuccess;
}

ErrorCode FakeProcesses::StartHidden(const std::string& program, const std::string& arguments) {
  if (start_error_ != err::kSuccess) return start_error_;
  started_.push_back({program, arguments, {}});
  return err::kSuccess;
}

ErrorCode FakeProcesses::StartHiddenWithEnvironment(
    const std::string& program, const std::string& arguments,
    const std::vector<std::pair<std::string, std::string>>& variables) {
  if (start_error_ != err::kSuccess) return start_error_;
  started_.push_back({program, arguments, variables});
  return err::kSuccess;
}

}  // namespace quillon
