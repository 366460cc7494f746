#include "installer/platform/fake/memory_file_system.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon {

struct MemoryFileSystem::Node : std::enable_shared_from_this<Node> {
  std::string name;
  bool directory = false;
  std::uint32_t attributes = 0;  // without attr::kDirectory
  std::string data;
  Node* parent = nullptr;
  std::vector<std::shared_ptr<Node>> children;
  int deny_write_opens = 0;  // handles open with OpenMode::kReadDenyWrite

  Node* Child(std::string_view child) const {
    for (const auto& c : children) {
      if (EqualsIgnoreCase(c->name, child)) return c.get();
    }
    return nullptr;
  }
  std::uint32_t ReportedAttributes() const {
    const std::uint32_t a = attributes | (directory ? attr::kDirectory : 0);
    return a == 0 ? attr::kNormal : a;
  }
  bool ReadOnly() const { return (attributes & attr::kReadOnly) != 0; }
};

// Where a path leads: `node` when it exists, `parent` when the folder that would hold it does.
struct MemoryFileSystem::Location {
  std::vector<std::string> parts;  // drive first ("C:"), then names as given
  Node* parent = nullptr;
  Node* node = nullptr;
  std::string key;  // lower-cased full path, as locks are kept
  ErrorCode Missing() const { return parent != nullptr ? err::kFileNotFound : err::kPathNotFound; }
};

class MemoryFileSystem::MemoryFile : public File {
 public:
  MemoryFile(MemoryFileSystem* fs, std::shared_ptr<Node> node, bool writable, bool deny_write)
      : fs_(fs), node_(std::move(node)), writable_(writable), deny_write_(deny_write) {
    if (deny_write_) ++node_->deny_write_opens;
  }
  ~MemoryFile() override {
    if (deny_write_) --node_->deny_write_opens;
  }

  ErrorCode Read(void* buffer, std::size_t size, std::size_t* read) override {
    std::size_t n = 0;
    const ErrorCode e = ReadAt(position_, buffer, size, &n);
    position_ += n;
    if (read != nullptr) *read = n;
    return e;
  }
  ErrorCode Write(const void* buffer, std::size_t size) override {
    const ErrorCode e = fs_->CountedWrite(writable_ ? node_.get() : nullptr, position_, buffer, size);
    if (e == err::kSuccess) position_ += size;
    return e;
  }
  // Positional, so that another thread may read while this handle's owner moves it.
  ErrorCode ReadAt(std::uint64_t offset, void* buffer, std::size_t size,
                   std::size_t* read) override {
    std::lock_guard<std::recursive_mutex> lock(fs_->mutex_);
    const std::string& data = node_->data;
    std::size_t n = 0;
    if (offset < data.size()) {
      n = static_cast<std::size_t>(std::min<std::uint64_t>(size, data.size() - offset));
      // A read of nothing may come with no buffer at all (an empty vector's data()).
      if (n != 0) std::memcpy(buffer, data.data() + offset, n);
    }
    if (read != nullptr) *read = n;
    return err::kSuccess;
  }
  bool ConcurrentReads() const override { return fs_->concurrent_reads_; }
  ErrorCode Seek(std::uint64_t position) override {
    if (position > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return err::kNegativeSeek;
    }
    position_ = position;
    return err::kSuccess;
  }
  std::uint64_t Position() const override { return position_; }
  ErrorCode Size(std::uint64_t* size) override {
    std::lock_guard<std::recursive_mutex> lock(fs_->mutex_);
    *size = node_->data.size();
    return err::kSuccess;
  }
  ErrorCode Truncate(std::uint64_t size) override {
    if (!writable_) return err::kAccessDenied;
    std::lock_guard<std::recursive_mutex> lock(fs_->mutex_);
    if (ErrorCode e = fs_->Grow(*node_, size); e != err::kSuccess) return e;
    node_->data.resize(static_cast<std::size_t>(size));
    return err::kSuccess;
  }
  ErrorCode Flush() override { return err::kSuccess; }

 private:
  MemoryFileSystem* fs_;
  std::shared_ptr<Node> node_;  // keeps a file deleted while open readable, as on Linux
  bool writable_;
  bool deny_write_;
  std::uint64_t position_ = 0;
};

namespace {

bool ValidName(std::string_view name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || std::strchr("<>:\"|?*", c) != nullptr) {
      return false;
    }
  }
  return true;
}

std::string JoinParts(const std::vector<std::string>& parts) {
  if (parts.size() == 1) return parts[0] + "\\";
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "\\") + p;
  return out;
}

}  // namespace

MemoryFileSystem::MemoryFileSystem() {
  AddDrive('C');
  current_ = {"C:"};
}

MemoryFileSystem::~MemoryFileSystem() = default;

void MemoryFileSystem::AddDrive(char letter) {
  const std::string name{static_cast<char>(std::toupper(static_cast<unsigned char>(letter))), ':'};
  for (const auto& d : drives_) {
    if (d->name == name) return;
  }
  auto drive = std::make_shared<Node>();
  drive->name = name;
  drive->directory = true;
  drives_.push_back(std::move(drive));
}

ErrorCode MemoryFileSystem::Locate(const std::string& path, Location* where) const {
  *where = Location();
  if (path.empty()) return err::kPathNotFound;
  std::string_view rest = path;
  std::vector<std::string>& parts = where->parts;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    parts.push_back({static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))), ':'});
    rest.remove_prefix(2);
  } else if (path::IsSeparator(path[0])) {
    parts.push_back(current_[0]);
  } else {
    parts = current_;
  }
  for (const std::string& part : path::Components(rest)) {
    if (!ValidName(part)) return err::kInvalidName;
    if (part == ".") continue;
    if (part == "..") {
      if (parts.size() > 1) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  where->key = LowerCase(JoinParts(parts));

  Node* node = nullptr;
  for (const auto& d : drives_) {
    if (d->name == parts[0]) node = d.get();
  }
  Node* parent = nullptr;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (node == nullptr || !node->directory) {
      node = parent = nullptr;
      break;
    }
    parent = node;
    node = node->Child(parts[i]);
  }
  where->parent = parent;
  where->node = node;
  return err::kSuccess;
}

ErrorCode MemoryFileSystem::LockOf(const Location& where) const {
  const auto it = locks_.find(where.key);
  return it == locks_.end() ? err::kSuccess : it->second;
}

ErrorCode MemoryFileSystem::LockBelow(const Node& node, const std::string& key) const {
  if (locks_.empty()) return err::kSuccess;
  if (const auto it = locks_.find(key); it != locks_.end()) return it->second;
  for (const auto& child : node.children) {
    if (ErrorCode e = LockBelow(*child, key + "\\" + LowerCase(child->name)); e != err::kSuccess) {
      return e;
    }
  }
  return err::kSuccess;
}

std::uint64_t MemoryFileSystem::UsedBytes() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::uint64_t total = 0;
  struct Adder {
    std::uint64_t* total;
    void Add(const Node& n) {
      *total += n.data.size();
      for (const auto& c : n.children) Add(*c);
    }
  };
  for (const auto& d : drives_) Adder{&total}.Add(*d);
  return total;
}

ErrorCode MemoryFileSystem::Grow(const Node& node, std::uint64_t new_size) const {
  if (!capacity_ || new_size <= node.data.size()) return err::kSuccess;
  if (UsedBytes() + (new_size - node.data.size()) > *capacity_) return err::kDiskFull;
  return err::kSuccess;
}

ErrorCode MemoryFileSystem::CountedWrite(Node* node, std::uint64_t position, const void* buffer,
                                         std::size_t size) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  ++write_calls_;
  if (fail_write_at_ != 0 && write_calls_ == fail_write_at_) return fail_write_code_;
  if (node == nullptr) return err::kAccessDenied;  // a handle opened for reading
  if (size == 0) return err::kSuccess;
  const std::uint64_t end = position + size;
  if (ErrorCode e = Grow(*node, end); e != err::kSuccess) return e;
  if (end > node->data.size()) node->data.resize(static_cast<std::size_t>(end));
  std::memcpy(node->data.data() + position, buffer, size);
  return err::kSuccess;
}

MemoryFileSystem::Node* MemoryFileSystem::Create(Node* parent, const std::string& name,
                                                 bool directory) {
  auto node = std::make_shared<Node>();
  node->name = name;
  node->directory = directory;
  node->attributes = directory ? 0 : attr::kArchive;
  node->parent = parent;
  parent->children.push_back(node);
  return node.get();
}

std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::Remove(Node* node) {
  auto& siblings = node->parent->children;
  const auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](const auto& c) { return c.get() == node; });
  std::shared_ptr<Node> kept = *it;
  siblings.erase(it);
  kept->parent = nullptr;
  return kept;
}

std::vector<std::string> MemoryFileSystem::PartsOf(const Node* node) {
  std::vector<std::string> parts;
  for (; node != nullptr; node = node->parent) parts.insert(parts.begin(), node->name);
  return parts;
}

ErrorCode MemoryFileSystem::Open(const std::string& path, OpenMode mode,
                                 std::unique_ptr<File>* file) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  ++open_calls_;
  if (fail_open_at_ != 0 && open_calls_ == fail_open_at_) return fail_open_code_;
  const bool writing = OpensForWriting(mode);
  Location w;
  if (ErrorCode e = Locate(path, &w); e != err::kSuccess) return e;
  if (ErrorCode e = LockOf(w); e != err::kSuccess) return e;
  Node* node = w.node;
  if (node == nullptr) {
    if (w.parent == nullptr) return err::kPathNotFound;
    if (mode != OpenMode::kCreate && mode != OpenMode::kOverwrite) return err::kFileNotFound;
    node = Create(w.parent, w.parts.back(), false);
  } else {
    if (node->directory) return err::kAccessDenied;
    if (writing && node->ReadOnly()) return err::kAccessDenied;
    if (writing && node->deny_write_opens > 0) return err::kSharingViolation;
    if (mode == OpenMode::kCreate) node->data.clear();
  }
  *file = std::make_unique<MemoryFile>(this, node->shared_from_this(), writing,
                                       mode == OpenMode::kReadDenyWrite);
  return err::kSuccess;
}

bool MemoryFileSystem::FileExists(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Location w;
  return Locate(path, &w) == err::kSuccess && w.node != nullptr && !w.node->directory;
}

bool MemoryFileSystem::DirectoryExists(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Location w;
  return Locate(path, &w) == err::kSuccess && w.node != nullptr && w.node->directory;
}

ErrorCode MemoryFileSystem::CreateDirectory(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Location w;
  if (ErrorCode e = Locate(path, &w); e != err::kSuccess) return e;
  if (w.node != nullptr) return err::kAlreadyExists;
  if (w.parent == nullptr) return err::kPathNotFound;
  if (ErrorCode e = LockOf(w); e != err::kSuccess) return e;
  Create(w.parent, w.parts.back(), true);
  return err::kSuccess;
}

ErrorCode MemoryFileSystem::DeleteFile(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Location w;
  if (ErrorCode e = Locate(path, &w); e != err::kSuccess) return e;
  if (w.node == nullptr) return w.Missing();
  if (ErrorCode e = LockOf(w); e != err::kSuccess) return e;
  if (w.node->directory || w.node->ReadOnly()) return err::kAccessDenied;
  Remove(w.node);
  return err::kSuccess;
}

ErrorCode MemoryFileSystem::RemoveDirectory(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Location w;
  if (ErrorCode e = Locate(path, &w); e != err::kSuccess) return e;
  if (w.node == nullptr) return w.Missing();
  if (!w.node->directory) return err::kDirectory;
  if (w.node->parent == nullptr || w.node->ReadOnly()) return err::kAccessDenied;
  if (!w.node->children.empty()) return err::kDirNotEmpty;
  if (ErrorCode e = LockOf(w); e != err::kSuccess) return e;
  Remove(w.node);
  return err::kSuccess;
}

ErrorCode MemoryFileSystem::DeleteTree(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Location w;
  if (ErrorCode e = Locate(path, &w); e != err::kSuccess) return e;
  if (w.node == nullptr) return w.Missing();
  if (w.node->parent == nullptr) return err::kAccessDenied;
  // A file in use anywhere below stops the delete before anything is gone.
  if (ErrorCode e = LockBelow(*w.node, w.key); e != err::kSuccess) return e;
  Remove(w.node);
  return err::kSuccess;
}

ErrorCode MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Location source;
  Location target;
  if (ErrorCode e = Locate(from, &source); e != err::kSuccess) return e;
  if (ErrorCode e = Locate(to, &target); e != err::kSuccess) return e;
  if (source.node == nullptr) return source.Missing();
  if (source.node->parent == nullptr || target.parts.size() < 2) return err::kAccessDenied;
  if (ErrorCode e = LockBelow(*source.node, source.key); e != err::kSuccess) return e;
  if (ErrorCode e = LockOf(target); e != err::kSuccess) return e;
  if (target.node == source.node) {
    source.node->name = target.parts.back();  // a change of spelling only
    return err::kSuccess;
  }
  if (target.node != nullptr) return err::kAlreadyExists;
  if (target.parent == nullptr) return err::kPathNotFound;
  for (const Node* n = target.parent; n != nullptr; n = n->parent) {
    if (n == source.node) return err::kInvalidParameter;  // a folder into itself
  }
  std::shared_ptr<Node> moved = Remove(source.node);
  moved->name = target.parts.back();
  moved->parent = target.parent;
  target.parent->children.push_back(std::move(moved));
  return err::kSuccess;
}

ErrorCode MemoryFileSystem::GetAttributes(const std::string& path, std::uint32_t* attributes) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Location w;
  if (ErrorCode e = Locate(path, &w); e != err::kSuccess) return e;
  if (w.node == nullptr) return w.Missing();
  *attributes = w.node->ReportedAttributes();
  return err::kSuccess;
}

ErrorCode MemoryFileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Location w;
  if (ErrorCode e = Locate(path, &w); e != err::kSuccess) return e;
  if (w.node == nullptr) return w.Missing();
  w.node->attributes = attributes & ~(attr::kDirectory | attr::kNormal);
  return err::kSuccess;
}

ErrorCode MemoryFileSystem::List(const std::string& path, std::vector<DirEntry>* entries) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Location w;
  if (ErrorCode e = Locate(path, &w); e != err::kSuccess) return e;
  if (w.node == nullptr) return err::kPathNotFound;
  if (!w.node->directory) return err::kDirectory;
  entries->clear();
  for (const auto& c : w.node->children) {
    entries->push_back({c->name, c->directory, c->data.size(), c->ReportedAttributes()});
  }
  return err::kSuccess;
}

std::string MemoryFileSystem::CurrentDirectory() { return JoinParts(current_); }

ErrorCode MemoryFileSystem::SetCurrentDirectory(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Location w;
  if (ErrorCode e = Locate(path, &w); e != err::kSuccess) return e;
  if (w.node == nullptr) return w.Missing();
  if (!w.node->directory) return err::kDirectory;
  current_ = PartsOf(w.node);
  return err::kSuccess;
}

ErrorCode MemoryFileSystem::MakeDirectories(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Location w;
  if (ErrorCode e = Locate(path, &w); e != err::kSuccess) return e;
  Node* node = nullptr;
  for (const auto& d : drives_) {
    if (d->name == w.parts[0]) node = d.get();
  }
  if (node == nullptr) return err::kPathNotFound;
  for (std::size_t i = 1; i < w.parts.size(); ++i) {
    Node* next = node->Child(w.parts[i]);
    if (next == nullptr) next = Create(node, w.parts[i], true);
    if (!next->directory) return err::kPathNotFound;
    node = next;
  }
  return err::kSuccess;
}

ErrorCode MemoryFileSystem::WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Location w;
  if (ErrorCode e = Locate(path, &w); e != err::kSuccess) return e;
  if (w.parts.size() < 2) return err::kAccessDenied;
  if (w.parent == nullptr) {
    std::vector<std::string> folder(w.parts.begin(), w.parts.end() - 1);
    if (ErrorCode e = MakeDirectories(JoinParts(folder)); e != err::kSuccess) return e;
    Locate(path, &w);
  }
  Node* node = w.node != nullptr ? w.node : Create(w.parent, w.parts.back(), false);
  if (node->directory) return err::kAccessDenied;
  node->data.assign(bytes.data(), bytes.size());
  return err::kSuccess;
}

std::optional<std::string> MemoryFileSystem::ReadWholeFile(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Location w;
  if (Locate(path, &w) != err::kSuccess || w.node == nullptr || w.node->directory) {
    return std::nullopt;
  }
  return w.node->data;
}

TreeSnapshot MemoryFileSystem::Snapshot(const std::string& folder) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  TreeSnapshot snapshot;
  struct Walker {
    TreeSnapshot* out;
    void Walk(const Node& node, const std::string& prefix) {
      for (const auto& c : node.children) {
        const std::string name = prefix + LowerCase(c->name);
        if (c->directory) {
          out->folders.insert(name);
          Walk(*c, name + "\\");
        } else {
          out->files[name] = c->data;
        }
      }
    }
  };
  if (folder.empty()) {
    for (const auto& d : drives_) Walker{&snapshot}.Walk(*d, LowerCase(d->name) + "\\");
    return snapshot;
  }
  Location w;
  if (Locate(folder, &w) == err::kSuccess && w.node != nullptr && w.node->directory) {
    Walker{&snapshot}.Walk(*w.node, "");
  }
  return snapshot;
}

void MemoryFileSystem::Lock(const std::string& path, ErrorCode code) {
  Location w;
  if (Locate(path, &w) == err::kSuccess) locks_[w.key] = code;
}

void MemoryFileSystem::Unlock(const std::string& path) {
  Location w;
  if (Locate(path, &w) == err::kSuccess) locks_.erase(w.key);
}

void PrintTo(const TreeSnapshot& snapshot, std::ostream* out) {
  *out << "{";
  for (const std::string& f : snapshot.folders) *out << "\n  [" << f << "]";
  for (const auto& [name, bytes] : snapshot.files) {
    *out << "\n  " << name << " (" << bytes.size() << " bytes)";
    if (bytes.size() <= 32) *out << " \"" << bytes << "\"";
  }
  *out << "\n}";
}

}  // namespace quillon
