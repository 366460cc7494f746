#include "installer/platform/memory_registry.h"

#include <algorithm>

#include "installer/util/text.h"

namespace quillon {

struct MemoryRegistry::Key {
  std::string name;
  std::vector<std::unique_ptr<Key>> children;
  std::vector<RegistryValue> values;

  Key* Child(const std::string& child) {
    for (auto& k : children) {
      if (EqualsIgnoreCase(k->name, child)) return k.get();
    }
    return nullptr;
  }
  RegistryValue* Value(const std::string& value) {
    for (RegistryValue& v : values) {
      if (EqualsIgnoreCase(v.name, value)) return &v;
    }
    return nullptr;
  }
};

namespace {

// Key paths use "\" only ("/" is an ordinary character in key names); empty parts are dropped.
std::vector<std::string> KeyParts(const std::string& key) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : key) {
    if (c == '\\') {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

}  // namespace

MemoryRegistry::MemoryRegistry() { Clear(); }
MemoryRegistry::~MemoryRegistry() = default;

void MemoryRegistry::Clear() {
  for (auto& root : roots_) root = std::make_unique<Key>();
}

MemoryRegistry::Key* MemoryRegistry::Find(RegistryRoot root, const std::string& key,
                                          bool create) {
  Key* k = roots_[root == RegistryRoot::kLocalMachine ? 0 : 1].get();
  for (const std::string& part : KeyParts(key)) {
    Key* next = k->Child(part);
    if (next == nullptr) {
      if (!create) return nullptr;
      k->children.push_back(std::make_unique<Key>());
      next = k->children.back().get();
      next->name = part;
    }
    k = next;
  }
  return k;
}

bool MemoryRegistry::KeyExists(RegistryRoot root, const std::string& key) {
  return Find(root, key, false) != nullptr;
}

ErrorCode MemoryRegistry::CreateKey(RegistryRoot root, const std::string& key) {
  if (change_error_ != err::kSuccess) return change_error_;
  Find(root, key, true);
  return err::kSuccess;
}

ErrorCode MemoryRegistry::DeleteKey(RegistryRoot root, const std::string& key) {
  if (change_error_ != err::kSuccess) return change_error_;
  std::vector<std::string> parts = KeyParts(key);
  if (parts.empty()) return err::kAccessDenied;  // a root cannot be deleted
  const std::string leaf = parts.back();
  parts.pop_back();
  Key* parent = roots_[root == RegistryRoot::kLocalMachine ? 0 : 1].get();
  for (const std::string& part : parts) {
    parent = parent->Child(part);
    if (parent == nullptr) return err::kFileNotFound;
  }
  auto it = std::find_if(parent->children.begin(), parent->children.end(),
                         [&](const auto& k) { return EqualsIgnoreCase(k->name, leaf); });
  if (it == parent->children.end()) return err::kFileNotFound;
  parent->children.erase(it);
  return err::kSuccess;
}

const RegistryValue* MemoryRegistry::FindValue(RegistryRoot root, const std::string& key,
                                               const std::string& name, ErrorCode* error) {
  Key* k = Find(root, key, false);
  const RegistryValue* v = k != nullptr ? k->Value(name) : nullptr;
  *error = v != nullptr ? err::kSuccess : err::kFileNotFound;
  return v;
}

bool MemoryRegistry::ValueExists(RegistryRoot root, const std::string& key,
                                 const std::string& name) {
  ErrorCode e;
  return FindValue(root, key, name, &e) != nullptr;
}

ErrorCode MemoryRegistry::ReadString(RegistryRoot root, const std::string& key,
                                     const std::string& name, std::string* value) {
  ErrorCode e;
  const RegistryValue* v = FindValue(root, key, name, &e);
  if (v == nullptr) return e;
  if (v->is_dword) return err::kInvalidData;
  *value = v->text;
  return err::kSuccess;
}

ErrorCode MemoryRegistry::ReadDword(RegistryRoot root, const std::string& key,
                                    const std::string& name, std::uint32_t* value) {
  ErrorCode e;
  const RegistryValue* v = FindValue(root, key, name, &e);
  if (v == nullptr) return e;
  if (!v->is_dword) return err::kInvalidData;
  *value = v->dword;
  return err::kSuccess;
}

ErrorCode MemoryRegistry::Write(RegistryRoot root, const std::string& key,
                                const RegistryValue& value) {
  if (change_error_ != err::kSuccess) return change_error_;
  Key* k = Find(root, key, true);
  if (RegistryValue* existing = k->Value(value.name)) {
    // The stored spelling and place in the enumeration stay; type and data are replaced.
    existing->is_dword = value.is_dword;
    existing->text = value.text;
    existing->dword = value.dword;
  } else {
    k->values.push_back(value);
  }
  return err::kSuccess;
}

ErrorCode MemoryRegistry::WriteString(RegistryRoot root, const std::string& key,
                                      const std::string& name, const std::string& value) {
  RegistryValue v;
  v.name = name;
  v.text = value;
  return Write(root, key, v);
}

ErrorCode MemoryRegistry::WriteDword(RegistryRoot root, const std::string& key,
                                     const std::string& name, std::uint32_t value) {
  RegistryValue v;
  v.name = name;
  v.is_dword = true;
  v.dword = value;
  return Write(root, key, v);
}

ErrorCode MemoryRegistry::DeleteValue(RegistryRoot root, const std::string& key,
                                      const std::string& name) {
  if (change_error_ != err::kSuccess) return change_error_;
  Key* k = Find(root, key, false);
  if (k == nullptr) return err::kFileNotFound;
  auto it = std::find_if(k->values.begin(), k->values.end(),
                         [&](const RegistryValue& v) { return EqualsIgnoreCase(v.name, name); });
  if (it == k->values.end()) return err::kFileNotFound;
  k->values.erase(it);
  return err::kSuccess;
}

ErrorCode MemoryRegistry::ListSubKeys(RegistryRoot root, const std::string& key,
                                      std::vector<std::string>* names) {
  Key* k = Find(root, key, false);
  if (k == nullptr) return err::kFileNotFound;
  names->clear();
  for (const auto& child : k->children) names->push_back(child->name);
  return err::kSuccess;
}

ErrorCode MemoryRegistry::ListValues(RegistryRoot root, const std::string& key,
                                     std::vector<std::string>* names) {
  Key* k = Find(root, key, false);
  if (k == nullptr) return err::kFileNotFound;
  names->clear();
  for (const RegistryValue& v : k->values) names->push_back(v.name);
  return err::kSuccess;
}

std::vector<RegistryRecord> MemoryRegistry::Dump() const {
  std::vector<RegistryRecord> records;
  struct Walker {
    std::vector<RegistryRecord>* out;
    RegistryRoot root;
    void Walk(const Key& key, const std::string& path) {
      for (const auto& child : key.children) {
        const std::string child_path = path.empty() ? child->name : path + "\\" + child->name;
        out->push_back({root, child_path, child->values});
        Walk(*child, child_path);
      }
    }
  };
  for (RegistryRoot root : {RegistryRoot::kLocalMachine, RegistryRoot::kCurrentUser}) {
    const Key& top = *roots_[root == RegistryRoot::kLocalMachine ? 0 : 1];
    if (!top.values.empty()) records.push_back({root, "", top.values});
    Walker{&records, root}.Walk(top, "");
  }
  return records;
}

}  // namespace quillon
