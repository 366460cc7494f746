#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "installer/platform/errors.h"

namespace quillon {

enum class RegistryRoot { kLocalMachine, kCurrentUser };

// The Windows registry: keys addressed by root and a backslash-separated path ("SOFTWARE\X").
// Key and value names compare without regard to case, as on Windows. Only REG_SZ and REG_DWORD
// values are used by the installer.
class Registry {
 public:
  virtual ~Registry() = default;

  virtual bool KeyExists(RegistryRoot root, const std::string& key) = 0;
  // Creates the key and any missing parents; success when it exists already.
  virtual ErrorCode CreateKey(RegistryRoot root, const std::string& key) = 0;
  // Deletes the key with all its sub-keys and values.
  virtual ErrorCode DeleteKey(RegistryRoot root, const std::string& key) = 0;

  virtual bool ValueExists(RegistryRoot root, const std::string& key, const std::string& name) = 0;
  // err::kFileNotFound when the key or value is missing; err::kInvalidData for another type.
  virtual ErrorCode ReadString(RegistryRoot root, const std::string& key, const std::string& name,
                               std::string* value) = 0;
  virtual ErrorCode ReadDword(RegistryRoot root, const std::string& key, const std::string& name,
                              std::uint32_t* value) = 0;
  // Writing creates the key when it is missing.
  virtual ErrorCode WriteString(RegistryRoot root, const std::string& key, const std::string& name,
                                const std::string& value) = 0;
  virtual ErrorCode WriteDword(RegistryRoot root, const std::string& key, const std::string& name,
                               std::uint32_t value) = 0;
  virtual ErrorCode DeleteValue(RegistryRoot root, const std::string& key,
                                const std::string& name) = 0;

  // Names of the direct sub-keys / values, in the order the registry enumerates them.
  virtual ErrorCode ListSubKeys(RegistryRoot root, const std::string& key,
                                std::vector<std::string>* names) = 0;
  virtual ErrorCode ListValues(RegistryRoot root, const std::string& key,
                               std::vector<std::string>* names) = 0;

  // Changes made between BeginChanges and the matching EndChanges may be stored together at the
  // end, where storing each one on its own rewrites a whole file; this object sees them at once
  // either way. EndChanges reports a failure to store them (they are then gone).
  virtual void BeginChanges() {}
  virtual ErrorCode EndChanges() { return err::kSuccess; }
};

// One group of changes for as long as it lives (see Registry::BeginChanges).
class RegistryChanges {
 public:
  explicit RegistryChanges(Registry& registry) : registry_(registry) { registry_.BeginChanges(); }
  ~RegistryChanges() { registry_.EndChanges(); }
  RegistryChanges(const RegistryChanges&) = delete;
  RegistryChanges& operator=(const RegistryChanges&) = delete;

 private:
  Registry& registry_;
};

}  // namespace quillon
