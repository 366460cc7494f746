#pragma once
#include "installer/platform/registry.h"

namespace quillon {

// The registry through the advapi32 W functions, in the process's default view.
class Win32Registry : public Registry {
 public:
  bool KeyExists(RegistryRoot root, const std::string& key) override;
  ErrorCode CreateKey(RegistryRoot root, const std::string& key) override;
  ErrorCode DeleteKey(RegistryRoot root, const std::string& key) override;
  bool ValueExists(RegistryRoot root, const std::string& key, const std::string& name) override;
  ErrorCode ReadString(RegistryRoot root, const std::string& key, const std::string& name,
                       std::string* value) override;
  ErrorCode ReadDword(RegistryRoot root, const std::string& key, const std::string& name,
                      std::uint32_t* value) override;
  ErrorCode WriteString(RegistryRoot root, const std::string& key, const std::string& name,
                        const std::string& value) override;
  ErrorCode WriteDword(RegistryRoot root, const std::string& key, const std::string& name,
                       std::uint32_t value) override;
  ErrorCode DeleteValue(RegistryRoot root, const std::string& key,
                        const std::string& name) override;
  ErrorCode ListSubKeys(RegistryRoot root, const std::string& key,
                        std::vector<std::string>* names) override;
  ErrorCode ListValues(RegistryRoot root, const std::string& key,
                       std::vector<std::string>* names) override;
};

}  // namespace quillon
