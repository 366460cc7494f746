#pragma once
#include <cstdint>
#include <string>

namespace quillon {

// System error codes as Windows reports them. Every platform implementation maps its native
// failures onto these, so user-visible messages ("Error code - 112") read the same everywhere.
using ErrorCode = std::uint32_t;

namespace err {
constexpr ErrorCode kSuccess = 0;
constexpr ErrorCode kInvalidFunction = 1;
constexpr ErrorCode kFileNotFound = 2;
constexpr ErrorCode kPathNotFound = 3;
constexpr ErrorCode kAccessDenied = 5;
constexpr ErrorCode kInvalidHandle = 6;
constexpr ErrorCode kNotEnoughMemory = 8;
constexpr ErrorCode kInvalidData = 13;
constexpr ErrorCode kWriteFault = 29;
constexpr ErrorCode kReadFault = 30;
constexpr ErrorCode kSharingViolation = 32;
constexpr ErrorCode kLockViolation = 33;
constexpr ErrorCode kHandleEof = 38;
constexpr ErrorCode kNotSupported = 50;
constexpr ErrorCode kFileExists = 80;
constexpr ErrorCode kInvalidParameter = 87;
constexpr ErrorCode kDiskFull = 112;
constexpr ErrorCode kInvalidName = 123;
constexpr ErrorCode kNegativeSeek = 131;
constexpr ErrorCode kDirNotEmpty = 145;
constexpr ErrorCode kAlreadyExists = 183;
constexpr ErrorCode kMoreData = 234;
constexpr ErrorCode kNoMoreItems = 259;
constexpr ErrorCode kDirectory = 267;  // "The directory name is invalid."
}  // namespace err

// A short English description of a code, for logs and command-line output.
std::string DescribeError(ErrorCode code);

}  // namespace quillon
