#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "installer/platform/errors.h"

namespace quillon {

// A held named mutex; released when destroyed.
class NamedMutex {
 public:
  virtual ~NamedMutex() = default;
};

class Processes {
 public:
  virtual ~Processes() = default;
  // True when a running process's executable name equals one of `names` (case-insensitive).
  virtual bool IsRunning(const std::vector<std::string>& names) = 0;
  // Takes the system-wide mutex `name`. err::kAlreadyExists when another process holds it.
  virtual ErrorCode AcquireMutex(const std::string& name, std::unique_ptr<NamedMutex>* mutex) = 0;
  // Starts a program without a window and does not wait for it. `arguments` is passed to the
  // program as one command-line tail, exactly as given.
  virtual ErrorCode StartHidden(const std::string& program, const std::string& arguments) = 0;
  // The same, with `variables` added to the program's environment: the safe way to hand a
  // program text (such as a path) that must not be parsed as part of its command line.
  virtual ErrorCode StartHiddenWithEnvironment(
      const std::string& program, const std::string& arguments,
      const std::vector<std::pair<std::string, std::string>>& variables) {
    return err::kNotSupported;
  }
};

}  // namespace quillon
