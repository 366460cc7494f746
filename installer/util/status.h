#pragma once
#include <string>
#include <utility>

#include "installer/platform/errors.h"

namespace quillon {

// Success, or a failure with a message for people and, where the system gave one, its code.
class Status {
 public:
  Status() = default;
  static Status Ok() { return Status(); }
  static Status Error(std::string message, ErrorCode code = 0) {
    Status s;
    s.ok_ = false;
    s.message_ = std::move(message);
    s.code_ = code;
    return s;
  }
  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& message() const { return message_; }
  ErrorCode code() const { return code_; }

 private:
  bool ok_ = true;
  std::string message_;
  ErrorCode code_ = 0;
};

}  // namespace quillon
