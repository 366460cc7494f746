#include "installer/platform/fake/fake_system.h"

#include "installer/util/text.h"

namespace quillon {

std::string FakeSystem::GetEnvironment(const std::string& name) {
  const auto it = environment_.find(LowerCase(name));
  return it == environment_.end() ? "" : it->second;
}

void FakeSystem::SetEnvironment(const std::string& name, const std::string& value) {
  environment_[LowerCase(name)] = value;
}

}  // namespace quillon
