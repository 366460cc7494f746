#pragma once
#include <memory>
#include <string>
#include <vector>

#include "installer/platform/registry.h"

namespace quillon {

struct RegistryValue {
  std::string name;
  bool is_dword = false;
  std::string text;         // REG_SZ
  std::uint32_t dword = 0;  // REG_DWORD
};

// One key with its values, as Dump() lists them.
struct RegistryRecord {
  RegistryRoot root = RegistryRoot::kLocalMachine;
  std::string key;  // full path from the root, "SOFTWARE\Halvorn"
  std::vector<RegistryValue> values;
};

// A registry held in memory: names compare ignoring case but keep the spelling they were made
// with, and keys and values enumerate in the order they were created. The posix registry keeps
// one of these and stores it in a file; tests use it directly.
class MemoryRegistry : public Registry {
 public:
  MemoryRegistry();
  ~MemoryRegistry() override;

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

  // Every key below both roots, parents before children, in creation order.
  std::vector<RegistryRecord> Dump() const;
  void Clear();
  // Fault injection: every change fails with `code` until it is set back to err::kSuccess.
  void FailChanges(ErrorCode code) { change_error_ = code; }

 private:
  struct Key;
  Key* Find(RegistryRoot root, const std::string& key, bool create);
  ErrorCode Write(RegistryRoot root, const std::string& key, const RegistryValue& value);
  const RegistryValue* FindValue(RegistryRoot root, const std::string& key,
                                 const std::string& name, ErrorCode* error);

  std::unique_ptr<Key> roots_[2];
  ErrorCode change_error_ = err::kSuccess;
};

}  // namespace quillon
