#pragma once
#include <cstdint>
#include <string>
#include <utility>

namespace quillon {

// Success, or a failure of one kind with a message for people and, where the system gave one,
// its error code (the platform layer's codes, as Windows numbers them).
class Status {
 public:
  enum class Kind : std::uint8_t {
    kOk,
    kCorruption,       // a damaged package, uninstaller or archive
    kIOError,          // the system refused a read or write
    kInvalidArgument,  // input that is well formed but not acceptable
    kNotFound,         // a file or item that should be there is not
  };

  Status() = default;
  static Status Ok() { return Status(); }
  static Status Corruption(std::string message, std::uint32_t code = 0) {
    return Status(Kind::kCorruption, std::move(message), code);
  }
  static Status IOError(std::string message, std::uint32_t code = 0) {
    return Status(Kind::kIOError, std::move(message), code);
  }
  static Status InvalidArgument(std::string message, std::uint32_t code = 0) {
    return Status(Kind::kInvalidArgument, std::move(message), code);
  }
  static Status NotFound(std::string message, std::uint32_t code = 0) {
    return Status(Kind::kNotFound, std::move(message), code);
  }

  bool ok() const { return kind_ == Kind::kOk; }
  explicit operator bool() const { return ok(); }
  Kind kind() const { return kind_; }
  bool IsCorruption() const { return kind_ == Kind::kCorruption; }
  bool IsIOError() const { return kind_ == Kind::kIOError; }
  bool IsInvalidArgument() const { return kind_ == Kind::kInvalidArgument; }
  bool IsNotFound() const { return kind_ == Kind::kNotFound; }
  const std::string& message() const { return message_; }
  std::uint32_t code() const { return code_; }

  // The same failure with `context` put before its message ("record N3: ...").
  Status Within(const std::string& context) const {
    if (ok()) return *this;
    return Status(kind_, context + ": " + message_, code_);
  }

 private:
  Status(Kind kind, std::string message, std::uint32_t code)
      : kind_(kind), message_(std::move(message)), code_(code) {}

  Kind kind_ = Kind::kOk;
  std::string message_;
  std::uint32_t code_ = 0;
};

}  // namespace quillon
