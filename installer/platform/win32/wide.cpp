#include "installer/platform/win32/wide.h"

#include <objbase.h>

#include "installer/util/text.h"

namespace quillon::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");

std::wstring Wide(std::string_view text) {
  const std::u16string utf16 = Utf8ToUtf16(text);
  return std::wstring(utf16.begin(), utf16.end());
}

std::wstring WidePath(std::string_view path) {
  std::wstring wide = Wide(path);
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  return wide;
}

std::string Narrow(std::wstring_view text) {
  return Utf16ToUtf8(std::u16string(text.begin(), text.end()));
}

ErrorCode ErrorFromHresult(HRESULT hr) {
  if (SUCCEEDED(hr)) return err::kSuccess;
  if (HRESULT_FACILITY(hr) == FACILITY_WIN32) return HRESULT_CODE(hr);
  switch (hr) {
    case E_OUTOFMEMORY: return err::kNotEnoughMemory;
    case E_INVALIDARG: return err::kInvalidParameter;
    case E_ACCESSDENIED: return err::kAccessDenied;
    case E_HANDLE: return err::kInvalidHandle;
    default: return err::kNotSupported;
  }
}

ComScope::ComScope() {
  const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  if (SUCCEEDED(hr)) {
    ok_ = true;
    uninitialize_ = true;
  } else {
    // Already initialised as a multi-threaded apartment: usable, but not ours to end.
    ok_ = hr == RPC_E_CHANGED_MODE;
  }
}

ComScope::~ComScope() {
  if (uninitialize_) CoUninitialize();
}

}  // namespace quillon::win32
