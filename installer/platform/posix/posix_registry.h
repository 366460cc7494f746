#pragma once
#include <mutex>
#include <string>

#include "installer/platform/memory_registry.h"
#include "installer/platform/registry.h"

namespace quillon {

// The registry as one text file (see posix/registry_file.h): $QUILLON_REGISTRY_FILE, else
// $XDG_DATA_HOME/quillon/registry (~/.local/share/quillon/registry). Read on first use; each
// change rewrites the whole file through a temporary file and a rename, so a crash never leaves
// half a file. When the file exists but cannot be read, changes are refused rather than letting
// them replace what could not be read.
class PosixRegistry : public Registry {
 public:
  PosixRegistry() = default;
  // A registry in the given native file, whatever the environment says.
  explicit PosixRegistry(std::string file) : file_(std::move(file)) {}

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

  // Within a group the file is rewritten once, at its end, instead of after every change.
  void BeginChanges() override;
  ErrorCode EndChanges() override;

  // The native file this registry lives in.
  std::string FilePath();

 private:
  ErrorCode Load();  // caller holds mutex_
  ErrorCode Save();  // caller holds mutex_
  template <typename Query>
  void Read(Query query);
  template <typename Change>
  ErrorCode Apply(Change change);

  std::mutex mutex_;
  std::string file_;
  bool loaded_ = false;
  ErrorCode load_error_ = err::kSuccess;
  MemoryRegistry store_;
  int group_depth_ = 0;
  bool unsaved_ = false;  // changes of the open group not yet in the file
};

}  // namespace quillon
