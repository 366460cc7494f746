#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "installer/platform/file_system.h"
#include "installer/platform/registry.h"

namespace quillon {

// Wrappers that forward every call to another implementation, so a test (or a counting or
// tracing layer) overrides just the calls it cares about: fail CreateDirectory for one path,
// count the bytes read, and leave the rest to the real or in-memory system underneath.

class FileWrapper : public File {
 public:
  explicit FileWrapper(std::unique_ptr<File> target) : target_(std::move(target)) {}
  File& target() { return *target_; }

  ErrorCode Read(void* buffer, std::size_t size, std::size_t* read) override {
    return target_->Read(buffer, size, read);
  }
  ErrorCode Write(const void* buffer, std::size_t size) override {
    return target_->Write(buffer, size);
  }
  ErrorCode Seek(std::uint64_t position) override { return target_->Seek(position); }
  std::uint64_t Position() const override { return target_->Position(); }
  ErrorCode Size(std::uint64_t* size) override { return target_->Size(size); }
  ErrorCode Truncate(std::uint64_t size) override { return target_->Truncate(size); }
  ErrorCode Flush() override { return target_->Flush(); }
  ErrorCode ReadAt(std::uint64_t offset, void* buffer, std::size_t size,
                   std::size_t* read) override {
    return target_->ReadAt(offset, buffer, size, read);
  }
  bool ConcurrentReads() const override { return target_->ConcurrentReads(); }
  // CopyTo is left to File's own, which copies through this wrapper's Read and Write, so an
  // override of either sees the bytes of a copy too.

 private:
  std::unique_ptr<File> target_;
};

class FileSystemWrapper : public FileSystem {
 public:
  explicit FileSystemWrapper(FileSystem* target) : target_(target) {}
  FileSystem* target() const { return target_; }

  ErrorCode Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override {
    return target_->Open(path, mode, file);
  }
  bool FileExists(const std::string& path) override { return target_->FileExists(path); }
  bool DirectoryExists(const std::string& path) override {
    return target_->DirectoryExists(path);
  }
  ErrorCode CreateDirectory(const std::string& path) override {
    return target_->CreateDirectory(path);
  }
  ErrorCode DeleteFile(const std::string& path) override { return target_->DeleteFile(path); }
  ErrorCode RemoveDirectory(const std::string& path) override {
    return target_->RemoveDirectory(path);
  }
  ErrorCode DeleteTree(const std::string& path) override { return target_->DeleteTree(path); }
  ErrorCode Rename(const std::string& from, const std::string& to) override {
    return target_->Rename(from, to);
  }
  ErrorCode GetAttributes(const std::string& path, std::uint32_t* attributes) override {
    return target_->GetAttributes(path, attributes);
  }
  ErrorCode SetAttributes(const std::string& path, std::uint32_t attributes) override {
    return target_->SetAttributes(path, attributes);
  }
  ErrorCode List(const std::string& path, std::vector<DirEntry>* entries) override {
    return target_->List(path, entries);
  }
  bool IsLink(const std::string& path) override { return target_->IsLink(path); }
  ErrorCode ResolveLinks(const std::string& path, std::string* resolved) override {
    return target_->ResolveLinks(path, resolved);
  }
  std::string CurrentDirectory() override { return target_->CurrentDirectory(); }
  ErrorCode SetCurrentDirectory(const std::string& path) override {
    return target_->SetCurrentDirectory(path);
  }

 private:
  FileSystem* target_;
};

class RegistryWrapper : public Registry {
 public:
  explicit RegistryWrapper(Registry* target) : target_(target) {}
  Registry* target() const { return target_; }

  bool KeyExists(RegistryRoot root, const std::string& key) override {
    return target_->KeyExists(root, key);
  }
  ErrorCode CreateKey(RegistryRoot root, const std::string& key) override {
    return target_->CreateKey(root, key);
  }
  ErrorCode DeleteKey(RegistryRoot root, const std::string& key) override {
    return target_->DeleteKey(root, key);
  }
  bool ValueExists(RegistryRoot root, const std::string& key, const std::string& name) override {
    return target_->ValueExists(root, key, name);
  }
  ErrorCode ReadString(RegistryRoot root, const std::string& key, const std::string& name,
                       std::string* value) override {
    return target_->ReadString(root, key, name, value);
  }
  ErrorCode ReadDword(RegistryRoot root, const std::string& key, const std::string& name,
                      std::uint32_t* value) override {
    return target_->ReadDword(root, key, name, value);
  }
  ErrorCode WriteString(RegistryRoot root, const std::string& key, const std::string& name,
                        const std::string& value) override {
    return target_->WriteString(root, key, name, value);
  }
  ErrorCode WriteDword(RegistryRoot root, const std::string& key, const std::string& name,
                       std::uint32_t value) override {
    return target_->WriteDword(root, key, name, value);
  }
  ErrorCode DeleteValue(RegistryRoot root, const std::string& key,
                        const std::string& name) override {
    return target_->DeleteValue(root, key, name);
  }
  ErrorCode ListSubKeys(RegistryRoot root, const std::string& key,
                        std::vector<std::string>* names) override {
    return target_->ListSubKeys(root, key, names);
  }
  ErrorCode ListValues(RegistryRoot root, const std::string& key,
                       std::vector<std::string>* names) override {
    return target_->ListValues(root, key, names);
  }
  void BeginChanges() override { target_->BeginChanges(); }
  ErrorCode EndChanges() override { return target_->EndChanges(); }

 private:
  Registry* target_;
};

}  // namespace quillon
