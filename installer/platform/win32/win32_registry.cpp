#include "installer/platform/win32/win32_registry.h"

#include "installer/platform/win32/wide.h"

namespace quillon {
namespace {

using win32::Wide;

HKEY RootKey(RegistryRoot root) {
  return root == RegistryRoot::kLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// An open key, closed when it goes out of scope.
class Key {
 public:
  ~Key() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  ErrorCode Open(RegistryRoot root, const std::string& path, REGSAM access) {
    return static_cast<ErrorCode>(
        RegOpenKeyExW(RootKey(root), Wide(path).c_str(), 0, access, &key_));
  }
  ErrorCode Create(RegistryRoot root, const std::string& path, REGSAM access) {
    return static_cast<ErrorCode>(RegCreateKeyExW(RootKey(root), Wide(path).c_str(), 0, nullptr,
                                                  REG_OPTION_NON_VOLATILE, access, nullptr, &key_,
                                                  nullptr));
  }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// Enumerates names with `next(index, buffer, &length)` until ERROR_NO_MORE_ITEMS, growing the
// buffer when a name does not fit (value names may be up to 16383 characters long).
template <typename Next>
ErrorCode EnumerateNames(Next next, std::vector<std::string>* names) {
  names->clear();
  std::wstring buffer(256, L'\0');
  for (DWORD index = 0;;) {
    DWORD length = static_cast<DWORD>(buffer.size());
    const LONG r = next(index, buffer.data(), &length);
    if (r == ERROR_NO_MORE_ITEMS) return err::kSuccess;
    if (r == ERROR_MORE_DATA && buffer.size() < 32768) {
      buffer.assign(buffer.size() * 4, L'\0');
      continue;
    }
    if (r != ERROR_SUCCESS) return static_cast<ErrorCode>(r);
    names->push_back(win32::Narrow(std::wstring_view(buffer.data(), length)));
    ++index;
  }
}

}  // namespace

bool Win32Registry::KeyExists(RegistryRoot root, const std::string& key) {
  Key k;
  return k.Open(root, key, KEY_READ) == err::kSuccess;
}

ErrorCode Win32Registry::CreateKey(RegistryRoot root, const std::string& key) {
  Key k;
  return k.Create(root, key, KEY_READ);
}

ErrorCode Win32Registry::DeleteKey(RegistryRoot root, const std::string& key) {
  // With an empty name RegDeleteTreeW would empty the whole root; that is never one key.
  if (key.empty()) return err::kInvalidParameter;
  return static_cast<ErrorCode>(RegDeleteTreeW(RootKey(root), Wide(key).c_str()));
}

bool Win32Registry::ValueExists(RegistryRoot root, const std::string& key,
                                const std::string& name) {
  Key k;
  if (k.Open(root, key, KEY_QUERY_VALUE) != err::kSuccess) return false;
  return RegQueryValueExW(k.get(), Wide(name).c_str(), nullptr, nullptr, nullptr, nullptr) ==
         ERROR_SUCCESS;
}

ErrorCode Win32Registry::ReadString(RegistryRoot root, const std::string& key,
                                    const std::string& name, std::string* value) {
  Key k;
  if (ErrorCode e = k.Open(root, key, KEY_QUERY_VALUE); e != err::kSuccess) return e;
  const std::wstring wide_name = Wide(name);
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0;
    DWORD bytes = 0;
    LONG r = RegQueryValueExW(k.get(), wide_name.c_str(), nullptr, &type, nullptr, &bytes);
    if (r != ERROR_SUCCESS) return static_cast<ErrorCode>(r);
    if (type != REG_SZ && type != REG_EXPAND_SZ) return err::kInvalidData;
    // Stored data need not end in a NUL nor hold whole characters: room for one more unit,
    // and only the complete characters before the first NUL are text.
    std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD got = bytes;
    r = RegQueryValueExW(k.get(), wide_name.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(buffer.data()), &got);
    if (r == ERROR_MORE_DATA) continue;  // the value grew in between
    if (r != ERROR_SUCCESS) return static_cast<ErrorCode>(r);
    if (type != REG_SZ && type != REG_EXPAND_SZ) return err::kInvalidData;
    buffer.resize(got / sizeof(wchar_t));
    const std::size_t end = buffer.find(L'\0');
    if (end != std::wstring::npos) buffer.resize(end);
    *value = win32::Narrow(buffer);
    return err::kSuccess;
  }
  return err::kMoreData;
}

ErrorCode Win32Registry::ReadDword(RegistryRoot root, const std::string& key,
                                   const std::string& name, std::uint32_t* value) {
  Key k;
  if (ErrorCode e = k.Open(root, key, KEY_QUERY_VALUE); e != err::kSuccess) return e;
  const std::wstring wide_name = Wide(name);
  DWORD type = 0;
  DWORD bytes = 0;
  LONG r = RegQueryValueExW(k.get(), wide_name.c_str(), nullptr, &type, nullptr, &bytes);
  if (r != ERROR_SUCCESS) return static_cast<ErrorCode>(r);
  if (type != REG_DWORD || bytes != sizeof(DWORD)) return err::kInvalidData;
  DWORD data = 0;
  bytes = sizeof(data);
  r = RegQueryValueExW(k.get(), wide_name.c_str(), nullptr, &type,
                       reinterpret_cast<BYTE*>(&data), &bytes);
  if (r != ERROR_SUCCESS) return static_cast<ErrorCode>(r);
  if (type != REG_DWORD || bytes != sizeof(DWORD)) return err::kInvalidData;
  *value = data;
  return err::kSuccess;
}

ErrorCode Win32Registry::WriteString(RegistryRoot root, const std::string& key,
                                     const std::string& name, const std::string& value) {
  Key k;
  if (ErrorCode e = k.Create(root, key, KEY_SET_VALUE); e != err::kSuccess) return e;
  const std::wstring data = Wide(value);
  const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
  return static_cast<ErrorCode>(RegSetValueExW(k.get(), Wide(name).c_str(), 0, REG_SZ,
                                               reinterpret_cast<const BYTE*>(data.c_str()),
                                               bytes));
}

ErrorCode Win32Registry::WriteDword(RegistryRoot root, const std::string& key,
                                    const std::string& name, std::uint32_t value) {
  Key k;
  if (ErrorCode e = k.Create(root, key, KEY_SET_VALUE); e != err::kSuccess) return e;
  const DWORD data = value;
  return static_cast<ErrorCode>(RegSetValueExW(k.get(), Wide(name).c_str(), 0, REG_DWORD,
                                               reinterpret_cast<const BYTE*>(&data),
                                               sizeof(data)));
}

ErrorCode Win32Registry::DeleteValue(RegistryRoot root, const std::string& key,
                                     const std::string& name) {
  Key k;
  if (ErrorCode e = k.Open(root, key, KEY_SET_VALUE); e != err::kSuccess) return e;
  return static_cast<ErrorCode>(RegDeleteValueW(k.get(), Wide(name).c_str()));
}

ErrorCode Win32Registry::ListSubKeys(RegistryRoot root, const std::string& key,
                                     std::vector<std::string>* names) {
  names->clear();
  Key k;
  if (ErrorCode e = k.Open(root, key, KEY_ENUMERATE_SUB_KEYS); e != err::kSuccess) return e;
  return EnumerateNames(
      [&](DWORD index, wchar_t* buffer, DWORD* length) {
        return RegEnumKeyExW(k.get(), index, buffer, length, nullptr, nullptr, nullptr, nullptr);
      },
      names);
}

ErrorCode Win32Registry::ListValues(RegistryRoot root, const std::string& key,
                                    std::vector<std::string>* names) {
  names->clear();
  Key k;
  if (ErrorCode e = k.Open(root, key, KEY_QUERY_VALUE); e != err::kSuccess) return e;
  return EnumerateNames(
      [&](DWORD index, wchar_t* buffer, DWORD* length) {
        return RegEnumValueW(k.get(), index, buffer, length, nullptr, nullptr, nullptr, nullptr);
      },
      names);
}

}  // namespace quillon
