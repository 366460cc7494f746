#include "installer/platform/text_services.h"

// Before the other system headers.
#include "installer/platform/win32/windows_api.h"

#include <wincrypt.h>

#include <vector>

#include "installer/platform/win32/wide.h"

namespace quillon {
namespace {

// The system's ANSI code page through the conversion functions, whatever page that is.
class AnsiCodePage : public CodePage {
 public:
  unsigned Number() const override { return GetACP(); }

  std::string ToUtf8(std::string_view bytes) const override {
    if (bytes.empty()) return "";
    const int n =
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
    return win32::Narrow(wide);
  }

  std::string FromUtf8(std::string_view text) const override {
    const std::wstring wide = win32::Wide(text);
    if (wide.empty()) return "";
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
  }
};

}  // namespace

const CodePage& SystemCodePage() {
  static const AnsiCodePage page;
  return page;
}

std::string UserDecimalSeparator() {
  wchar_t buffer[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8) <= 1) return ".";
  return win32::Narrow(buffer);
}

Md5Digest SystemMd5(const void* data, std::size_t size) {
  Md5Digest digest{};
  HCRYPTPROV provider = 0;
  HCRYPTHASH hash = 0;
  DWORD length = static_cast<DWORD>(digest.size());
  const bool ok =
      CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) &&
      CryptCreateHash(provider, CALG_MD5, 0, 0, &hash) &&
      CryptHashData(hash, static_cast<const BYTE*>(data), static_cast<DWORD>(size), 0) &&
      CryptGetHashParam(hash, HP_HASHVAL, digest.data(), &length, 0) && length == digest.size();
  if (hash != 0) CryptDestroyHash(hash);
  if (provider != 0) CryptReleaseContext(provider, 0);
  // Without the service (a stripped-down system) the portable digest is the same value.
  return ok ? digest : ComputeMd5(data, size);
}

}  // namespace quillon
