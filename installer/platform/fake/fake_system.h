#pragma once
#include <map>
#include <string>

#include "installer/platform/system.h"

namespace quillon {

// A system with a chosen module path and environment and a clock that moves only when told
// (Sleep advances it).
class FakeSystem : public System {
 public:
  std::string ModulePath() override { return module_path_; }
  std::string GetEnvironment(const std::string& name) override;
  std::uint64_t TickMilliseconds() override { return now_; }
  void Sleep(std::uint32_t milliseconds) override { now_ += milliseconds; }

  void SetModulePath(std::string path) { module_path_ = std::move(path); }
  // Names compare ignoring case, as on Windows.
  void SetEnvironment(const std::string& name, const std::string& value);
  void Advance(std::uint64_t milliseconds) { now_ += milliseconds; }

 private:
  std::string module_path_ = "C:\\Downloads\\Quillon.exe";
  std::map<std::string, std::string> environment_;  // lower-cased name -> value
  std::uint64_t now_ = 0;
};

}  // namespace quillon
