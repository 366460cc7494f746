#include "installer/platform/win32/win32_shell.h"
#include "installer/platform/win32/windows_api.h"  // before the other system headers

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include "installer/platform/win32/wide.h"
#include "installer/util/path.h"

namespace quillon {
namespace {

using win32::Wide;
using win32::WidePath;

int FolderId(KnownFolder folder) {
  switch (folder) {
    // Only named here: the action that writes into it makes it, so that a command that puts
    // nothing there leaves no empty folder behind.
    case KnownFolder::kDocuments: return CSIDL_PERSONAL | CSIDL_FLAG_DONT_VERIFY;
    case KnownFolder::kCommonPrograms: return CSIDL_COMMON_PROGRAMS;
    case KnownFolder::kWindows: return CSIDL_WINDOWS;
    case KnownFolder::kLocalAppData: return CSIDL_LOCAL_APPDATA;
  }
  return CSIDL_PERSONAL;
}

// Releases a COM interface pointer when it goes out of scope.
template <typename T>
class ComPtr {
 public:
  ~ComPtr() {
    if (p_ != nullptr) p_->Release();
  }
  T* operator->() const { return p_; }
  T** out() { return &p_; }
  void** void_out() { return reinterpret_cast<void**>(&p_); }

 private:
  T* p_ = nullptr;
};

}  // namespace

ErrorCode Win32Shell::GetKnownFolder(KnownFolder folder, std::string* path) {
  wchar_t buffer[MAX_PATH] = {};
  const HRESULT hr =
      SHGetFolderPathW(nullptr, FolderId(folder), nullptr, SHGFP_TYPE_CURRENT, buffer);
  // S_FALSE: the folder is known but does not exist here.
  if (hr != S_OK || buffer[0] == L'\0') return err::kPathNotFound;
  *path = path::WithoutTrailingSeparator(win32::Narrow(buffer));
  return err::kSuccess;
}

ErrorCode Win32Shell::CreateShellLink(const ShellLink& link) {
  win32::ComScope com;
  if (!com.ok()) return err::kNotSupported;
  ComPtr<IShellLinkW> shell_link;
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                shell_link.void_out());
  if (FAILED(hr)) return win32::ErrorFromHresult(hr);
  const std::wstring target = WidePath(link.target);
  const std::wstring arguments = Wide(link.arguments);
  const std::wstring working = WidePath(link.working_directory);
  const std::wstring icon = WidePath(link.icon_path);
  if (FAILED(hr = shell_link->SetPath(target.c_str())) ||
      FAILED(hr = shell_link->SetArguments(arguments.c_str())) ||
      FAILED(hr = shell_link->SetWorkingDirectory(working.c_str())) ||
      FAILED(hr = shell_link->SetIconLocation(icon.c_str(), link.icon_index)) ||
      FAILED(hr = shell_link->SetShowCmd(SW_SHOWNORMAL))) {
    return win32::ErrorFromHresult(hr);
  }
  ComPtr<IPersistFile> file;
  hr = shell_link->QueryInterface(IID_IPersistFile, file.void_out());
  if (FAILED(hr)) return win32::ErrorFromHresult(hr);
  hr = file->Save(WidePath(link.link_path).c_str(), TRUE);
  return win32::ErrorFromHresult(hr);
}

ErrorCode Win32Shell::OpenUrl(const std::string& url) {
  // The shell may hand the address to an in-process handler that needs COM.
  win32::ComScope com;
  const std::wstring wide = Wide(url);
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpVerb = L"open";
  info.lpFile = wide.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) return GetLastError();
  return err::kSuccess;
}

}  // namespace quillon
