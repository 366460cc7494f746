#pragma once
#include <string>
#include <string_view>

#include "installer/platform/errors.h"
#include "installer/platform/win32/windows_api.h"

namespace quillon::win32 {

// UTF-8 text as the UTF-16 the W functions take.
std::wstring Wide(std::string_view text);
// A file-system path for the W functions: UTF-16 with every "/" turned into "\".
std::wstring WidePath(std::string_view path);
std::string Narrow(std::wstring_view text);

// The system error code inside a COM result; codes of other facilities map to the closest one.
ErrorCode ErrorFromHresult(HRESULT hr);

// Keeps COM initialised on this thread for its lifetime (balanced only when it started it).
class ComScope {
 public:
  ComScope();
  ~ComScope();
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  // False when COM could not be used on this thread at all.
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
  bool uninitialize_ = false;
};

}  // namespace quillon::win32
