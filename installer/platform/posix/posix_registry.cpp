#include "installer/platform/posix/posix_registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "installer/platform/posix/path_resolver.h"
#include "installer/platform/posix/posix_errors.h"
#include "installer/platform/posix/registry_file.h"
#include "installer/platform/posix/xdg_dirs.h"

namespace quillon {
namespace {

ErrorCode ReadAll(const std::string& file, std::string* text) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return posix::FromErrno(errno);
  char buffer[65536];
  ErrorCode result = err::kSuccess;
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result = err::kReadFault;
      break;
    }
    if (got == 0) break;
    text->append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return result;
}

// Readers see the old file or the new one whole, never a part: the new text goes to a temporary
// file that replaces the old by rename. It is not forced to disk on every change, as Windows'
// registry is flushed lazily too: a run sets about twenty values, and each fsync waits for
// the journal to take every byte the install has just copied (a tenth of a second after a large
// copy). ext4 writes a file replaced by rename before the rename itself.
ErrorCode WriteAtomically(const std::string& file, const std::string& text) {
  if (!posix::MakeNativeDirectories(posix::NativeParent(file))) return err::kPathNotFound;
  const std::string temp = file + ".tmp" + std::to_string(getpid());
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return posix::FromErrno(errno);
  std::size_t done = 0;
  ErrorCode result = err::kSuccess;
  while (done < text.size()) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      result = wrote < 0 ? posix::FromErrno(errno) : err::kDiskFull;
      break;
    }
    done += static_cast<std::size_t>(wrote);
  }
  if (close(fd) != 0 && result == err::kSuccess) result = posix::FromErrno(errno);
  if (result == err::kSuccess && rename(temp.c_str(), file.c_str()) != 0) {
    result = posix::FromErrno(errno);
  }
  if (result != err::kSuccess) unlink(temp.c_str());
  return result;
}

}  // namespace

std::string PosixRegistry::FilePath() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (file_.empty()) {
    if (const char* over = std::getenv("QUILLON_REGISTRY_FILE"); over != nullptr && *over) {
      file_ = over;
    } else if (const std::string data = posix::DataHome(); !data.empty()) {
      file_ = data + "/quillon/registry";
    }
  }
  return file_;
}

ErrorCode PosixRegistry::Load() {
  if (loaded_) return load_error_;
  loaded_ = true;
  load_error_ = err::kSuccess;
  store_.Clear();
  if (file_.empty()) {
    load_error_ = err::kPathNotFound;
    return load_error_;
  }
  std::string text;
  const ErrorCode e = ReadAll(file_, &text);
  if (e == err::kFileNotFound) return err::kSuccess;  // no registry written yet
  if (e != err::kSuccess) {
    load_error_ = e;
    return e;
  }
  if (!posix::ParseRegistry(text, &store_)) {
    store_.Clear();
    load_error_ = err::kInvalidData;
    return load_error_;
  }
  return err::kSuccess;
}

ErrorCode PosixRegistry::Save() {
  const ErrorCode e = WriteAtomically(file_, posix::FormatRegistry(store_));
  // The change stays out of memory too: the next call reads the file as it is.
  if (e != err::kSuccess) loaded_ = false;
  return e;
}

template <typename Query>
void PosixRegistry::Read(Query query) {
  FilePath();
  std::lock_guard<std::mutex> lock(mutex_);
  Load();  // an unreadable file reads as an empty registry
  query(store_);
}

template <typename Change>
ErrorCode PosixRegistry::Apply(Change change) {
  FilePath();
  std::lock_guard<std::mutex> lock(mutex_);
  if (ErrorCode e = Load(); e != err::kSuccess) return e;
  if (ErrorCode e = change(store_); e != err::kSuccess) return e;
  if (group_depth_ > 0) {
    unsaved_ = true;
    return err::kSuccess;
  }
  return Save();
}

void PosixRegistry::BeginChanges() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++group_depth_;
}

ErrorCode PosixRegistry::EndChanges() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (group_depth_ == 0 || --group_depth_ > 0 || !unsaved_) return err::kSuccess;
  unsaved_ = false;
  return Save();
}

bool PosixRegistry::KeyExists(RegistryRoot root, const std::string& key) {
  bool exists = false;
  Read([&](MemoryRegistry& r) { exists = r.KeyExists(root, key); });
  return exists;
}

ErrorCode PosixRegistry::CreateKey(RegistryRoot root, const std::string& key) {
  // Only a key that is new needs the file rewritten.
  if (KeyExists(root, key)) return err::kSuccess;
  return Apply([&](MemoryRegistry& r) { return r.CreateKey(root, key); });
}

ErrorCode PosixRegistry::DeleteKey(RegistryRoot root, const std::string& key) {
  return Apply([&](MemoryRegistry& r) { return r.DeleteKey(root, key); });
}

bool PosixRegistry::ValueExists(RegistryRoot root, const std::string& key,
                                const std::string& name) {
  bool exists = false;
  Read([&](MemoryRegistry& r) { exists = r.ValueExists(root, key, name); });
  return exists;
}

ErrorCode PosixRegistry::ReadString(RegistryRoot root, const std::string& key,
                                    const std::string& name, std::string* value) {
  ErrorCode result;
  Read([&](MemoryRegistry& r) { result = r.ReadString(root, key, name, value); });
  return result;
}

ErrorCode PosixRegistry::ReadDword(RegistryRoot root, const std::string& key,
                                   const std::string& name, std::uint32_t* value) {
  ErrorCode result;
  Read([&](MemoryRegistry& r) { result = r.ReadDword(root, key, name, value); });
  return result;
}

ErrorCode PosixRegistry::WriteString(RegistryRoot root, const std::string& key,
                                     const std::string& name, const std::string& value) {
  return Apply([&](MemoryRegistry& r) { return r.WriteString(root, key, name, value); });
}

ErrorCode PosixRegistry::WriteDword(RegistryRoot root, const std::string& key,
                                    const std::string& name, std::uint32_t value) {
  return Apply([&](MemoryRegistry& r) { return r.WriteDword(root, key, name, value); });
}

ErrorCode PosixRegistry::DeleteValue(RegistryRoot root, const std::string& key,
                                     const std::string& name) {
  return Apply([&](MemoryRegistry& r) { return r.DeleteValue(root, key, name); });
}

ErrorCode PosixRegistry::ListSubKeys(RegistryRoot root, const std::string& key,
                                     std::vector<std::string>* names) {
  ErrorCode result;
  Read([&](MemoryRegistry& r) { result = r.ListSubKeys(root, key, names); });
  return result;
}

ErrorCode PosixRegistry::ListValues(RegistryRoot root, const std::string& key,
                                    std::vector<std::string>* names) {
  ErrorCode result;
  Read([&](MemoryRegistry& r) { result = r.ListValues(root, key, names); });
  return result;
}

}  // namespace quillon
