#include "installer/platform/win32/win32_file_system.h"
#include "installer/platform/win32/windows_api.h"  // before the other system headers

#include <shellapi.h>

#include "installer/platform/win32/wide.h"
#include "installer/platform/win32/win32_file.h"

namespace quillon {
namespace {

using win32::WidePath;

constexpr ErrorCode kCancelled = 1223;          // ERROR_CANCELLED
constexpr ErrorCode kFileNameTooLong = 206;     // ERROR_FILENAME_EXCED_RANGE
constexpr ErrorCode kNoMoreFiles = 18;          // ERROR_NO_MORE_FILES

ErrorCode LastError() { return GetLastError(); }

// Calls `fill(buffer, capacity)`, which returns the length it wrote or, when the buffer is too
// small, the capacity it needs (the convention of GetCurrentDirectoryW and GetFullPathNameW).
template <typename Fill>
bool GrowingCall(Fill fill, std::wstring* out) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 8; ++attempt) {
    const DWORD n = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return false;
    if (n < buffer.size()) {
      buffer.resize(n);
      *out = std::move(buffer);
      return true;
    }
    buffer.assign(n + 1, L'\0');
  }
  return false;
}

// SHFileOperationW answers with its own DE_* codes for some failures; the rest are system codes.
ErrorCode FromShellDeleteResult(int result) {
  switch (result) {
    case 0x75: return kCancelled;                // DE_OPCANCELLED
    case 0x78: return err::kAccessDenied;        // DE_ACCESSDENIEDSRC
    case 0x79: return kFileNameTooLong;          // DE_PATHTOODEEP
    case 0x7C: return err::kFileNotFound;        // DE_INVALIDFILES
    case 0x81: return kFileNameTooLong;          // DE_FILENAMETOOLONG
    default: break;
  }
  if (result >= 0x71 && result <= 0x88) return err::kAccessDenied;  // other DE_* codes
  if (result >= 0x400) return err::kAccessDenied;  // DE_ERROR_MAX, ERRORONDEST and the like
  return static_cast<ErrorCode>(result);
}

}  // namespace

ErrorCode Win32FileSystem::Open(const std::string& path, OpenMode mode,
                                std::unique_ptr<File>* file) {
  DWORD access = GENERIC_READ;
  DWORD share = FILE_SHARE_READ;
  DWORD disposition = OPEN_EXISTING;
  switch (mode) {
    case OpenMode::kRead:
      share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
      break;
    case OpenMode::kReadDenyWrite:
      break;
    case OpenMode::kReadWrite:
      access |= GENERIC_WRITE;
      break;
    case OpenMode::kCreate:
      access |= GENERIC_WRITE;
      disposition = CREATE_ALWAYS;
      break;
    case OpenMode::kOverwrite:
      access |= GENERIC_WRITE;
      disposition = OPEN_ALWAYS;
      break;
  }
  HANDLE handle = CreateFileW(WidePath(path).c_str(), access, share, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  *file = std::make_unique<win32::Win32File>(handle);
  return err::kSuccess;
}

bool Win32FileSystem::FileExists(const std::string& path) {
  const DWORD a = GetFileAttributesW(WidePath(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Win32FileSystem::DirectoryExists(const std::string& path) {
  const DWORD a = GetFileAttributesW(WidePath(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

ErrorCode Win32FileSystem::CreateDirectory(const std::string& path) {
  if (!CreateDirectoryW(WidePath(path).c_str(), nullptr)) return LastError();
  return err::kSuccess;
}

ErrorCode Win32FileSystem::DeleteFile(const std::string& path) {
  if (!DeleteFileW(WidePath(path).c_str())) return LastError();
  return err::kSuccess;
}

ErrorCode Win32FileSystem::RemoveDirectory(const std::string& path) {
  if (!RemoveDirectoryW(WidePath(path).c_str())) return LastError();
  return err::kSuccess;
}

ErrorCode Win32FileSystem::DeleteTree(const std::string& path) {
  // The shell expands wildcards in its source list: "*" would delete whatever it matches, not
  // one folder. Such characters cannot name a file, so the path is refused as Windows would.
  if (path.find_first_of("*?") != std::string::npos) return err::kInvalidName;
  const std::wstring wide = WidePath(path);
  // The shell wants full paths (a relative one depends on the process's current folder).
  std::wstring full;
  if (!GrowingCall(
          [&](wchar_t* b, DWORD n) { return GetFullPathNameW(wide.c_str(), n, b, nullptr); },
          &full)) {
    return LastError();
  }
  if (GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES) return LastError();

  std::wstring from = full;
  from.push_back(L'\0');  // the list ends with an empty name: two NULs in all
  SHFILEOPSTRUCTW op = {};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  const int result = SHFileOperationW(&op);
  if (result != 0) return FromShellDeleteResult(result);
  if (op.fAnyOperationsAborted) return kCancelled;
  // The shell may skip an entry it cannot remove yet report success; the tree must be gone.
  if (GetFileAttributesW(full.c_str()) != INVALID_FILE_ATTRIBUTES) return err::kAccessDenied;
  return err::kSuccess;
}

ErrorCode Win32FileSystem::Rename(const std::string& from, const std::string& to) {
  if (!MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
    return LastError();
  }
  return err::kSuccess;
}

ErrorCode Win32FileSystem::GetAttributes(const std::string& path, std::uint32_t* attributes) {
  const DWORD a = GetFileAttributesW(WidePath(path).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return LastError();
  *attributes = a;
  return err::kSuccess;
}

ErrorCode Win32FileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  if (!SetFileAttributesW(WidePath(path).c_str(), attributes)) return LastError();
  return err::kSuccess;
}

ErrorCode Win32FileSystem::List(const std::string& path, std::vector<DirEntry>* entries) {
  entries->clear();
  std::wstring pattern = WidePath(path);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L':') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) {
    const ErrorCode e = LastError();
    // A folder with no entries at all (a drive's empty root) finds nothing; that is no error.
    if (e == err::kFileNotFound && DirectoryExists(path)) return err::kSuccess;
    return e;
  }
  ErrorCode result = err::kSuccess;
  do {
    const std::wstring_view name(data.cFileName);
    if (name == L"." || name == L"..") continue;
    DirEntry entry;
    entry.name = win32::Narrow(name);
    entry.attributes = data.dwFileAttributes;
    entry.is_directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entries->push_back(std::move(entry));
  } while (FindNextFileW(find, &data));
  const ErrorCode end = LastError();
  if (end != kNoMoreFiles) result = end;
  FindClose(find);
  return result;
}

std::string Win32FileSystem::CurrentDirectory() {
  std::wstring dir;
  if (!GrowingCall([](wchar_t* b, DWORD n) { return GetCurrentDirectoryW(n, b); }, &dir)) {
    return std::string();
  }
  return win32::Narrow(dir);
}

ErrorCode Win32FileSystem::SetCurrentDirectory(const std::string& path) {
  if (!SetCurrentDirectoryW(WidePath(path).c_str())) return LastError();
  return err::kSuccess;
}

bool Win32FileSystem::IsLink(const std::string& path) {
  const DWORD a = GetFileAttributesW(WidePath(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

ErrorCode Win32FileSystem::ResolveLinks(const std::string& path, std::string* resolved) {
  // The deepest part that exists is resolved by the system; the rest is appended.
  std::string existing = path;
  while (!existing.empty() && (existing.back() == '\\' || existing.back() == '/')) existing.pop_back();
  std::string rest;
  for (;;) {
    HANDLE h = CreateFileW(WidePath(existing).c_str(), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      wchar_t buffer[32768];
      const DWORD n = GetFinalPathNameByHandleW(h, buffer, 32768, FILE_NAME_NORMALIZED);
      CloseHandle(h);
      if (n == 0 || n >= 32768) return LastError();
      std::wstring wide(buffer, n);
      if (wide.rfind(L"\\\\?\\", 0) == 0) wide.erase(0, 4);
      *resolved = win32::Narrow(wide);
      if (!rest.empty()) *resolved += "\\" + rest;
      return err::kSuccess;
    }
    const std::size_t cut = existing.find_last_of("\\/");
    if (cut == std::string::npos || cut == 0) return LastError();
    rest = rest.empty() ? existing.substr(cut + 1) : existing.substr(cut + 1) + "\\" + rest;
    existing.resize(cut);
  }
}

}  // namespace quillon
